/*
 * Finds a file installed with the program by resolving the running executable's real folder
 * through /proc/self/exe; any failure gives nothing.
 */
#include "platform/installed_files.h"

#include <system_error>

namespace morva {

std::optional<std::filesystem::path> InstalledFile(std::string_view fromProgramFolder,
                                                   std::string_view name) {
    std::error_code error;
    const auto program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return std::nullopt;
    // Canonical resolves links and fails when the file does not exist, so a missing file ends
    // here.
    const auto file = std::filesystem::canonical(program.parent_path() / fromProgramFolder / name, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

}  // namespace morva
