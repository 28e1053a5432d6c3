#pragma once

#include <string>
#include <vector>

#include "settings/name_list.h"

namespace morva::testing {

// A list as a test needs it, in memory only: its file and whether it loaded stay as they are.
inline void Preset(NameList& list, const std::vector<std::string>& entries) {
    list.clear();
    for (const std::string& entry : entries) list.append(entry);
}

}  // namespace morva::testing
