/*
 * Parses the text of config settings into checked values: numbers, flags, ports and WebSocket
 * addresses. Each parser gives nothing when the text does not fit.
 */
#include "settings/config_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/blanks.h"
#include "platform/text_case.h"

namespace morva {

std::optional<double> ParseDecimal(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    // Only a sign, digits and one point pass, so strtod never sees an exponent, hex or infinity.
    // "+.5" and "7." are accepted; "." and "-" are not.
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t digits = 0;
    for (bool point = false; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::optional<bool> ParseFlag(std::string_view text) {
    const std::string word = LowerCase(TrimBlanks(text));
    if (word == "true") return true;
    if (word == "false") return false;
    // ParseDecimal trims for itself, so the untrimmed text is fine here.
    if (const auto number = ParseDecimal(text)) return *number != 0.0;
    return std::nullopt;
}

std::optional<std::int16_t> ParseInt16(std::string_view text) {
    const auto number = ParseDecimal(text);
    if (!number) return std::nullopt;
    const double rounded = std::nearbyint(*number);  // the default rounding mode sends halves to even
    // The range is checked after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768
    // and is refused.
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<int> ParsePort(std::string_view text) {
    const auto number = ParseDecimal(text);
    if (!number) return std::nullopt;
    const double rounded = std::nearbyint(*number);
    if (rounded < -32768.0 || rounded > 65535.0) return std::nullopt;
    const int port = static_cast<int>(rounded);
    // A negative port wraps by 65536: -1 gives 65535 and -25536 gives 40000.
    return port < 0 ? port + 65536 : port;
}

std::optional<std::string> ParseSocketUrl(std::string_view text) {
    text = TrimBlanks(text);
    const auto unfit = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; };
    if (std::ranges::any_of(text, unfit)) return std::nullopt;
    for (const std::string_view scheme : {"wss://", "ws://"}) {
        if (!EqualsNoCase(text.substr(0, scheme.size()), scheme)) continue;
        const std::string_view rest = text.substr(scheme.size());
        // A scheme with nothing after it, or with a path, query or fragment right after it, has no
        // host.
        if (rest.empty() || rest.find_first_of("/?#") == 0) return std::nullopt;
        // The trimmed text is kept as written, scheme case included.
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace morva
