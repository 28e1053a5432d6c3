/*
 * Maps chat requests onto bot API requests, turning member names into ids through the member
 * table, and keeps the requests sent but not yet answered by their ids.
 */
#include "sessions/chat_api_requests.h"

#include "sessions/chat_api_typed_line.h"
#include "sessions/overloaded.h"

namespace morva::api {

namespace {

using namespace requests;
using Made = std::variant<ApiRequest, Refusal>;

Made talk(std::string_view command, const std::string& text) {
    // Line ends are taken out before the text is sent.
    return ApiRequest{command, {{"message", WithoutLineEnds(text)}}, std::nullopt};
}

// A request about a member goes by the member's id: only members of the channel can be reached.
Made toMember(std::string_view command, const std::string& name, const Members& members) {
    // The name is looked up under the rule of user names, not as exact bytes.
    const std::optional<std::uint64_t> id = members.idOf(name);
    if (!id) return Refusal::NotInChannel;
    return ApiRequest{command, {{"user_id", *id}}, std::nullopt};
}

// The echo names the member as the server spells the name.
Made whisper(const Whisper& r, const Members& members) {
    const std::optional<std::uint64_t> id = members.idOf(r.name);
    if (!id) return Refusal::NotInChannel;
    const std::string text = WithoutLineEnds(r.text);
    return ApiRequest{commands::SendWhisper,
                      {{"user_id", *id}, {"message", text}},
                      Whispered{members.find(*id)->name, text}};
}

}  // namespace

std::string ResponseTo(std::string_view requestCommand) {
    constexpr std::string_view Request = "Request";
    // "Botapichat.KickUserRequest" gives "Botapichat.KickUserResponse"; a command without the
    // suffix just has "Response" appended.
    if (requestCommand.ends_with(Request)) requestCommand.remove_suffix(Request.size());
    return std::string(requestCommand) + "Response";
}

Made ApiRequestOf(const ChatRequest& request, const Members& members) {
    // The raw line is read as typed first, so the command check and the visit see the same
    // request.
    const ChatRequest typed = TypedRequest(request);
    if (SaysCommand(typed)) return Refusal::SaidCommand;
    return std::visit(
        Overloaded{
            [](const Say& r) { return talk(commands::SendMessage, r.text); },
            [](const Emote& r) { return talk(commands::SendEmote, r.text); },
            [&](const Whisper& r) { return whisper(r, members); },
            [&](const Kick& r) { return toMember(commands::KickUser, r.name, members); },
            [&](const Ban& r) { return toMember(commands::BanUser, r.name, members); },
            [&](const Designate& r) { return toMember(commands::SendSetModerator, r.name, members); },
            [](const Unban& r) -> Made {
                // Unban needs no member in the channel: it is sent by name.
                return ApiRequest{commands::UnbanUser, {{"toon_name", r.name}}, std::nullopt};
            },
            [](const auto&) -> Made { return Refusal::NotOffered; },
        },
        typed);
}

std::uint64_t WaitingRequests::add(Waiting waiting) {
    // The map is ordered by id, so begin is the oldest: at 256 waiting, adding a new one forgets
    // the lowest id.
    if (waiting_.size() >= MaxWaiting) waiting_.erase(waiting_.begin());
    // lastId_ starts at 0 and is raised first, so ids begin at 1.
    waiting_.emplace(++lastId_, std::move(waiting));
    return lastId_;
}

Waiting* WaitingRequests::find(std::uint64_t id) {
    const auto found = waiting_.find(id);
    return found == waiting_.end() ? nullptr : &found->second;
}

void WaitingRequests::clear() {
    waiting_.clear();
    // The count restarts, so the next connection's ids begin at 1 again.
    lastId_ = 0;
}

}  // namespace morva::api
