#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace morva {

// A user's name as the server or a list spells it. Two names are one user when they are equal in any
// ASCII letter case (accounts are looked up that way: "Joe" and "JOE" are one account); the spelling
// is kept for what is shown and sent. Every comparison of user names goes through this rule, the bot's
// own name's included.
class UserName {
public:
    UserName() = default;
    UserName(std::string spelling) : spelling_(std::move(spelling)) {}
    UserName(std::string_view spelling) : spelling_(spelling) {}
    UserName(const char* spelling) : spelling_(spelling) {}

    const std::string& spelling() const { return spelling_; }
    bool empty() const { return spelling_.empty(); }

    friend bool operator==(const UserName& a, const UserName& b) {
        return SameUser(a.spelling_, b.spelling_);
    }
    // The rule itself, for a spelling held as plain text.
    static bool SameUser(std::string_view a, std::string_view b);
    // A hash under which names of one user meet.
    static std::size_t HashOf(std::string_view name);

private:
    std::string spelling_;
};

// The spelling of a name held as a UserName or as plain text.
template <class T>
std::string_view NameText(const T& name) {
    if constexpr (std::is_same_v<T, UserName>) {
        return name.spelling();
    } else {
        return std::string_view(name);
    }
}

// For containers of names, and look-ups in them by plain text, under the rule.
struct UserNameHash {
    using is_transparent = void;
    template <class T>
    std::size_t operator()(const T& name) const {
        return UserName::HashOf(NameText(name));
    }
};
struct SameUserName {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return UserName::SameUser(NameText(a), NameText(b));
    }
};

}  // namespace morva
