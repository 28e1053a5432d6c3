/*
 * Reads fields of the server's JSON messages with type checks, throwing MalformedMessage for what
 * is missing or wrongly typed. It also writes a request as compact JSON and cuts text into a
 * printable excerpt.
 */
#include "sessions/chat_api_json.h"

#include <limits>

namespace morva::api {

namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::int64_t statusNumber(const Json& value, std::string_view what) {
    // Unsigned values above the int64 range are refused; negative integers are read as signed.
    // Floats, strings and other values fall through to the throw.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    throw MalformedMessage("the status " + std::string(what) + " is not a whole number");
}

bool continuationByte(char c) {
    // UTF-8 continuation bytes have 10 as their top two bits.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

const Json* FieldOf(const Json& object, Key key) {
    if (!object.is_object()) return nullptr;
    // The primary spelling wins when both are present; an unset other spelling is skipped.
    for (const std::string_view name : {key.name, key.otherSpelling}) {
        if (name.empty()) continue;
        const auto found = object.find(name);
        if (found != object.end()) return &*found;
    }
    return nullptr;
}

const Json& RequiredField(const Json& object, Key key) {
    const Json* field = FieldOf(object, key);
    // The error names only the primary spelling.
    if (!field) throw MalformedMessage("no " + quoted(key.name));
    return *field;
}

const std::string& StringOf(const Json& value, std::string_view what) {
    if (!value.is_string()) throw MalformedMessage(quoted(what) + " is not a string");
    // The reference points into value and lives as long as it does.
    return value.get_ref<const std::string&>();
}

std::uint64_t IdOf(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Nineteen nines, 9999999999999999999, is below 2^64 (about 1.8e19), so stoull cannot
    // overflow. Signs, spaces and the empty string are refused; leading zeros pass, so "007" gives
    // 7.
    constexpr std::size_t MaxDigits = 19;  // below 2^64 whatever the digits
    if (value.is_string()) {
        const std::string& digits = value.get_ref<const std::string&>();
        const bool allDigits = digits.find_first_not_of("0123456789") == std::string::npos;
        if (!digits.empty() && digits.size() <= MaxDigits && allDigits) return std::stoull(digits);
    }
    throw MalformedMessage(quoted(what) + " is not an id");
}

ApiStatus StatusOf(const Json& message) {
    const Json* status = FieldOf(message, {"status"});
    if (!status || status->is_null()) return {};
    if (!status->is_object()) throw MalformedMessage("\"status\" is not an object");
    return {statusNumber(RequiredField(*status, {"area"}), "area"),
            statusNumber(RequiredField(*status, {"code"}), "code")};
}

std::string MessageText(std::string_view command, std::uint64_t requestId, const Json& payload) {
    const Json message = {{"command", command}, {"request_id", requestId}, {"payload", payload}};
    // The output is compact, with no indent. The replace handler turns invalid UTF-8 into U+FFFD
    // instead of throwing.
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    std::size_t end = std::min(text.size(), maxBytes);
    // A cut inside a character backs up to its lead byte: for "aé" (61 C3 A9) with maxBytes 2,
    // text[2] is A9, so end becomes 1 and only "a" is kept.
    if (end < text.size())
        while (end > 0 && continuationByte(text[end])) --end;
    std::string excerpt(text.substr(0, end));
    for (char& c : excerpt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return excerpt;
}

}  // namespace morva::api
