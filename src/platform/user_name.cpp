#include "platform/user_name.h"

#include "platform/text_case.h"

namespace morva {

bool UserName::SameUser(std::string_view a, std::string_view b) {
    return EqualsNoCase(a, b);
}

std::size_t UserName::HashOf(std::string_view name) {
    // FNV-1a over the lower-cased bytes, so names of one user meet in one entry.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(LowerCaseByte(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace morva
