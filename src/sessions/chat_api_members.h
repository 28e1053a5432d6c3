#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/user_name.h"
#include "sessions/product_code.h"
#include "sessions/user_flags.h"

namespace morva::api {

struct Member {
    std::string name;
    UserFlags flags;
    ProductCode product;
};

// The members of the bot's channel as the bot API names them, by id and by name (under the one rule of
// names). It holds at most MaxMembers: a hostile server cannot grow it without end.
class Members {
public:
    static constexpr std::size_t MaxMembers = 10000;

    enum class Added { Yes, Full, NameTaken };
    Added add(std::uint64_t id, Member member);
    Member* find(std::uint64_t id);
    const Member* find(std::uint64_t id) const;
    std::optional<std::uint64_t> idOf(std::string_view name) const;
    // The member who left, if there was one by that id.
    std::optional<Member> remove(std::uint64_t id);
    void clear();
    std::size_t size() const { return byId_.size(); }
    // In the order of their ids.
    const std::map<std::uint64_t, Member>& all() const { return byId_; }

private:
    std::map<std::uint64_t, Member> byId_;
    std::unordered_map<std::string, std::uint64_t, UserNameHash, SameUserName> byName_;
};

}  // namespace morva::api
