/*
 * Turns each request kind into the chat line the servers take, and gives the line checks the
 * protocols share: removing CR LF pairs, spotting command lines, and the whisper and emote words.
 * ChatLine visits every alternative of ChatRequest, so a new request type does not compile until
 * it has a line.
 */
#include "sessions/chat_request.h"

#include <algorithm>
#include <array>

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
    return WithoutLineEnds(ChatLine(request));
}

std::string WithoutLineEnds(std::string text) {
    // Only a CR followed by LF goes, and the search restarts from the front after each erase. So
    // "\r\r\n\n" loses the inner pair, becomes "\r\n", and then ends up empty.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
}

bool IsCommandLine(std::string_view text) {
    // Tabs count as blanks, so " \t/w Joe" is a command. An empty or all-blank text is not.
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '/';
}

bool SaysCommand(const ChatRequest& request) {
    const auto* say = std::get_if<requests::Say>(&request);
    // Only Say is checked; Raw lines are meant to carry commands.
    return say && IsCommandLine(say->text);
}

bool IsWhisperWord(std::string_view word) {
    constexpr std::array<std::string_view, 4> Words{"w", "whisper", "m", "msg"};
    // The match is exact and case-sensitive, so callers lower-case the word first.
    return std::ranges::find(Words, word) != Words.end();
}

bool IsEmoteWord(std::string_view word) {
    return word == "me" || word == "emote";
}

}  // namespace morva
