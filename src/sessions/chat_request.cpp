#include "sessions/chat_request.h"

#include "sessions/overloaded.h"

namespace morva {

std::string ChatLine(const ChatRequest& request) {
    using namespace requests;
    return std::visit(Overloaded{
                          [](const Say& r) { return r.text; },
                          [](const Emote& r) { return "/me " + r.text; },
                          [](const Whisper& r) { return "/w " + r.name + " " + r.text; },
                          [](const Kick& r) { return "/kick " + r.name + " " + r.reason; },
                          [](const Ban& r) { return "/ban " + r.name + " " + r.reason; },
                          [](const Unban& r) { return "/unban " + r.name; },
                          [](const Join& r) { return "/join " + r.channel.spelling(); },
                          [](const Rejoin& r) { return "/join " + r.channel.spelling(); },
                          [](const Designate& r) { return "/designate " + r.name; },
                          [](const Resign&) { return std::string("/resign"); },
                          [](const Who& r) { return "/who " + r.channel; },
                          [](const AddFriend& r) { return "/f a " + r.name; },
                          [](const RemoveFriend& r) { return "/f r " + r.name; },
                          [](const Raw& r) { return r.line; },
                      },
                      request);
}

std::string SingleLine(const ChatRequest& request) {
    std::string line = ChatLine(request);
    for (std::size_t at; (at = line.find("\r\n")) != std::string::npos;) line.erase(at, 2);
    return line;
}

bool IsCommandLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '/';
}

bool SaysCommand(const ChatRequest& request) {
    const auto* say = std::get_if<requests::Say>(&request);
    return say && IsCommandLine(say->text);
}

}  // namespace morva
