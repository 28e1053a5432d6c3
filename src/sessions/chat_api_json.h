#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sessions/chat_api_status.h"

namespace morva::api {

using Json = nlohmann::json;

// What a message of the server lacks or holds of a wrong type; the session reports it and goes on.
class MalformedMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The published document spells some keys two ways: each field is read under both, first one first.
struct Key {
    std::string_view name;
    std::string_view otherSpelling{};
};

// The field of an object under either spelling of its key; nullptr when it has neither (or is no
// object).
const Json* FieldOf(const Json& object, Key key);
// The field, which must be there.
const Json& RequiredField(const Json& object, Key key);
const std::string& StringOf(const Json& value, std::string_view what);
// An id, written as a number or as a string of digits.
std::uint64_t IdOf(const Json& value, std::string_view what);
// A response's status; success when it has none.
ApiStatus StatusOf(const Json& message);

// A whole message as the client sends it: its command, request id and payload. Bytes that are not
// UTF-8 go as U+FFFD rather than fail.
std::string MessageText(std::string_view command, std::uint64_t requestId, const Json& payload);

// At most maxBytes of text, cut at the start of a character, with control bytes shown as "?": what
// a pane may show of a hostile message.
std::string Excerpt(std::string_view text, std::size_t maxBytes);

}  // namespace morva::api
