#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace morva {

// A file installed with the program, found from the folder of the running executable through the
// relative path that the build fixed (so an installed tree works under any prefix): its full path,
// or nothing where it is not installed (a build folder, a portable copy).
std::optional<std::filesystem::path> InstalledFile(std::string_view fromProgramFolder, std::string_view name);

}  // namespace morva
