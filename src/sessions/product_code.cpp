/*
 * Builds product codes from event-line tags and from statistics strings, which store the code
 * reversed.
 */
#include "sessions/product_code.h"

#include <algorithm>

namespace morva {

ProductCode ProductCode::FromTag(std::string_view tag) {
    // Brackets are stripped only as a pair: "[STAR]" becomes STAR, "[]" gives empty, and "STAR"
    // stays as it is.
    if (tag.size() >= 2 && tag.front() == '[' && tag.back() == ']') tag = tag.substr(1, tag.size() - 2);
    return ProductCode(tag);
}

ProductCode ProductCode::FromStatistics(std::string_view statistics) {
    constexpr std::size_t CodeLength = 4;
    // "RATS 0 0" gives STAR, and a shorter string gives a shorter code.
    std::string code(statistics.substr(0, CodeLength));
    std::reverse(code.begin(), code.end());
    return ProductCode(code);
}

}  // namespace morva
