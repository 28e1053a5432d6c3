#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/text_case.h"

namespace morva {

// A channel's name as the server, config.bot or a command spells it. Two names are one channel when
// they are equal in any ASCII letter case, as the servers look channels up; the spelling is kept for
// what is shown, sent and made the chat log's folder.
class ChannelName {
public:
    ChannelName() = default;
    ChannelName(std::string spelling) : spelling_(std::move(spelling)) {}
    ChannelName(std::string_view spelling) : spelling_(spelling) {}
    ChannelName(const char* spelling) : spelling_(spelling) {}

    const std::string& spelling() const { return spelling_; }

    friend bool operator==(const ChannelName& a, const ChannelName& b) {
        return EqualsNoCase(a.spelling_, b.spelling_);
    }

private:
    std::string spelling_;
};

}  // namespace morva
