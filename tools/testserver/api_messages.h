#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace testserver {

// The status of a bot API response; 0/0 is success.
struct ApiStatus {
    int area = 0;
    int code = 0;
    bool operator==(const ApiStatus&) const = default;
};

inline constexpr ApiStatus Success{0, 0};
inline constexpr ApiStatus RateLimited{6, 8};
inline constexpr ApiStatus NotConnected{8, 1};
inline constexpr ApiStatus BadRequest{8, 2};

// One message of a client, as far as it could be read.
struct ApiRequest {
    std::string command;
    // The client's number (request_id, or requestId) when it is an integer, else null.
    nlohmann::json requestId;
    nlohmann::json payload = nlohmann::json::object();
    // A JSON object with a string command, an integer request id and an object payload (or none).
    bool wellFormed = false;
};

// Reads any text without throwing; what is not a request comes back not well-formed.
ApiRequest ReadRequest(const std::string& text);

// The payload's user_id, a number or a string of digits; nothing when it is absent or anything else.
std::optional<std::uint32_t> UserIdOf(const nlohmann::json& payload);
// A string field of the payload; nothing when it is absent, empty or not a string.
std::optional<std::string> TextOf(const nlohmann::json& payload, const char* key);

// The answer to a request: its command with Response for Request, its request id, the status.
nlohmann::json ResponseTo(const ApiRequest& request, ApiStatus status);
// An event of the server: no request id, no status.
nlohmann::json Event(const char* command, nlohmann::json payload);
// The message as one line of JSON; text that is not UTF-8 is replaced, never thrown over.
std::string Serialized(const nlohmann::json& message);

}  // namespace testserver
