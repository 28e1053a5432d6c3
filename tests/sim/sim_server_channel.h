#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morva::sim {

// A user in a simulated channel; the product as on the wire, written backwards ("RATS"); the number the
// bot API names the user by, new at each entry into a channel.
struct SimMember {
    std::string name;
    std::uint32_t flags = 0;
    std::string product;
    std::uint32_t id = 0;
};

// Whether the server lets anybody join a channel, and if not, the answer it gives.
enum class Closed { Open, Full, Missing, Restricted };

// One channel of the simulated server: its members in the order its newest entrant was shown them,
// the names banned from it and the heir its operator designated. Names match in any letter case.
class SimChannel {
public:
    explicit SimChannel(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<SimMember>& members() const { return members_; }
    SimMember* find(std::string_view name);
    const SimMember* find(std::string_view name) const;
    void add(SimMember member) { members_.push_back(std::move(member)); }
    // The bot entering: it is shown itself first, then those already there.
    void addFirst(SimMember member) { members_.insert(members_.begin(), std::move(member)); }
    void remove(std::string_view name);

    bool bans(std::string_view name) const;
    void ban(std::string_view name);
    void unban(std::string_view name);

    std::string heir;

private:
    std::string name_;
    std::vector<SimMember> members_;
    std::set<std::string> banned_;  // lower-cased
};

}  // namespace morva::sim
