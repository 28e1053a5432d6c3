#include "settings/secret_settings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text_case.h"

namespace morva {

bool IsSecretSetting(std::string_view section, std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> Secrets{{
        {"Profile", "Password"},
        {"Chat API", "ApiKey"},
    }};
    // Both the section and the key must match, each without regard to case.
    return std::ranges::any_of(Secrets, [&](const auto& secret) {
        return EqualsNoCase(section, secret.first) && EqualsNoCase(key, secret.second);
    });
}

}  // namespace morva
