/*
 * Writes and reads the hello as a JSON object with kind, version and program, and words the line
 * two sides of different versions part with.
 */
#include "relay/attach_hello.h"

#include <nlohmann/json.hpp>

namespace morva {

namespace {

using Json = nlohmann::json;

constexpr std::size_t MaxProgramBytes = 200;

}  // namespace

std::string HelloMessage(const AttachHello& hello) {
    return Json{{"kind", "hello"}, {"version", hello.version}, {"program", hello.program}}.dump();
}

std::variant<AttachHello, std::string> ReadHello(std::string_view message) {
    // With no callback and exceptions off, text that is not JSON yields a discarded value instead
    // of throwing.
    const Json json = Json::parse(message, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::string("the first message is no JSON object");
    const auto kind = json.find("kind");
    if (kind == json.end() || *kind != "hello") return std::string("the first message is no hello");
    const auto version = json.find("version");
    // Bounding the version to 1 through 1000000 keeps get<int> below within int's range.
    if (version == json.end() || !version->is_number_integer() || *version < 1 || *version > 1000000)
        return std::string("the hello names no version");
    AttachHello hello{version->get<int>(), {}};
    // A missing or non-string program leaves the name empty; a longer one is cut to its first 200
    // bytes.
    if (const auto program = json.find("program"); program != json.end() && program->is_string())
        hello.program = program->get<std::string>().substr(0, MaxProgramBytes);
    return hello;
}

// The bot's version is named first and the face's second, whichever side sends the line.
std::string VersionRefusal(int bots, int faces) {
    return "The bot speaks version " + std::to_string(bots) +
           " of the attach protocol and the face version " + std::to_string(faces) +
           "; they cannot work together.";
}

}  // namespace morva
