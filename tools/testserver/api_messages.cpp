/*
 * Reads a client's JSON text into an ApiRequest without throwing, pulls typed fields out of its
 * payload, and builds the JSON replies and events the server sends back. ReadRequest comes first;
 * UserIdOf and TextOf read the request's payload, ResponseTo answers it with the same request id,
 * and Serialized turns any message into one compact line.
 */
#include "api_messages.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace testserver {

using nlohmann::json;

namespace {

// Both spellings of the request id are read; replies use the first.
json requestIdOf(const json& message) {
    // The first key present decides: {"request_id":"x","requestId":7} gives null, because the loop
    // returns on the first match instead of trying the second spelling.
    for (const char* key : {"request_id", "requestId"}) {
        const auto it = message.find(key);
        if (it != message.end()) return it->is_number_integer() ? *it : json();
    }
    return json();
}

std::optional<std::uint32_t> idOfDigits(const std::string& digits) {
    constexpr std::size_t MaxDigits = 10;
    // Ten digits is the most a 32-bit value needs, which also keeps stoull from overflowing;
    // "4294967296" passes here and is turned down by the range check below.
    if (digits.empty() || digits.size() > MaxDigits ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const unsigned long long value = std::stoull(digits);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

ApiRequest ReadRequest(const std::string& text) {
    ApiRequest request;
    // With exceptions off, bad text parses to a discarded value, which is not an object, so the
    // request comes back with wellFormed false.
    const json message = json::parse(text, nullptr, false);
    if (!message.is_object()) return request;
    const auto command = message.find("command");
    if (command != message.end() && command->is_string()) request.command = command->get<std::string>();
    request.requestId = requestIdOf(message);
    const auto payload = message.find("payload");
    // A payload that is present but not an object leaves the default empty object in place and
    // makes the request malformed.
    const bool payloadFits = payload == message.end() || payload->is_object();
    if (payloadFits && payload != message.end()) request.payload = *payload;
    request.wellFormed = !request.command.empty() && !request.requestId.is_null() && payloadFits;
    return request;
}

std::optional<std::uint32_t> UserIdOf(const json& payload) {
    const auto id = payload.find("user_id");
    if (id == payload.end()) return std::nullopt;
    if (id->is_string()) return idOfDigits(id->get<std::string>());
    // Only non-negative integers go on: -1 and 3.5 give nothing, and so does 4294967296 at the
    // range check.
    if (!id->is_number_unsigned() && !(id->is_number_integer() && id->get<std::int64_t>() >= 0))
        return std::nullopt;
    const auto value = id->get<std::uint64_t>();
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::string> TextOf(const json& payload, const char* key) {
    const auto field = payload.find(key);
    if (field == payload.end() || !field->is_string() || field->get_ref<const std::string&>().empty())
        return std::nullopt;
    return field->get<std::string>();
}

json ResponseTo(const ApiRequest& request, ApiStatus status) {
    constexpr std::string_view Suffix = "Request";
    std::string command = request.command;
    // "X.FooRequest" becomes "X.FooResponse"; a command without the suffix simply gains one ("Foo"
    // gives "FooResponse").
    if (command.ends_with(Suffix)) command.resize(command.size() - Suffix.size());
    json response = {{"command", command + "Response"}};
    if (!request.requestId.is_null()) response["request_id"] = request.requestId;
    response["payload"] = json::object();
    response["status"] = {{"area", status.area}, {"code", status.code}};
    return response;
}

json Event(const char* command, json payload) {
    return {{"command", command}, {"payload", std::move(payload)}};
}

std::string Serialized(const json& message) {
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace testserver
