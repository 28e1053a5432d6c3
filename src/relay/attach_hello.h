#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace morva {

// The first message each side of an attachment sends: which version of the attach protocol it speaks
// and which program it is. Two sides of different versions part at once, saying both.
inline constexpr int AttachProtocolVersion = 1;

struct AttachHello {
    int version = AttachProtocolVersion;
    std::string program;
    friend bool operator==(const AttachHello&, const AttachHello&) = default;
};

std::string HelloMessage(const AttachHello& hello);
// The other side's hello, or why the message is none.
std::variant<AttachHello, std::string> ReadHello(std::string_view message);
// The one line that ends an attachment between two versions.
std::string VersionRefusal(int bots, int faces);

}  // namespace morva
