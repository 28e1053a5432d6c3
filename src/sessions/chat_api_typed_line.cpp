#include "sessions/chat_api_typed_line.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/text_case.h"

namespace morva {

namespace {

using namespace requests;

// The word at the start of text, and the rest after the blanks that follow it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    const std::size_t end = text.find(' ');
    if (end == std::string_view::npos) return {text, {}};
    const std::size_t next = text.find_first_not_of(' ', end);
    return {text.substr(0, end), next == std::string_view::npos ? std::string_view() : text.substr(next)};
}

// A command that names a member first; nothing when the name, or a whisper's text, is missing.
std::optional<ChatRequest> aboutMember(const std::string& command, std::string_view rest) {
    const auto [nameView, text] = firstWord(rest);
    const std::string name(nameView);
    if (name.empty()) return std::nullopt;
    if (IsWhisperWord(command)) {
        if (text.empty()) return std::nullopt;
        return Whisper{name, std::string(text)};
    }
    if (command == "kick") return Kick{name, std::string(text)};
    if (command == "ban") return Ban{name, std::string(text)};
    if (command == "unban") return Unban{name};
    if (command == "designate") return Designate{name};
    return std::nullopt;
}

std::optional<ChatRequest> commandOf(std::string_view line) {
    const auto [word, rest] = firstWord(line);
    const std::string command = LowerCase(word);
    if (!IsEmoteWord(command)) return aboutMember(command, rest);
    if (rest.empty()) return std::nullopt;
    return Emote{std::string(rest)};
}

}  // namespace

ChatRequest TypedRequest(const ChatRequest& request) {
    const auto* raw = std::get_if<Raw>(&request);
    if (!raw) return request;
    if (!IsCommandLine(raw->line)) return Say{raw->line};
    const std::string_view line = std::string_view(raw->line).substr(raw->line.find('/') + 1);
    return commandOf(line).value_or(request);
}

}  // namespace morva
