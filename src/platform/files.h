#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morva {

// A whole file as read: its bytes, or the system's reason why it could not be read.
struct FileContent {
    std::optional<std::string> bytes;
    std::string error;     // "Permission denied", when there are no bytes
    bool missing = false;  // the file does not exist
};

FileContent ReadWholeFile(const std::filesystem::path& path);

// Replaces a file by new content so that no reader ever sees half of it: the bytes go to a
// temporary file beside it, which is then renamed over it. The new file keeps the mode of the one it
// replaces (a private file stays private); a file that did not exist gets newMode. On failure the file
// is unchanged and the system's reason is returned; on success nothing is.
std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                                 mode_t newMode = 0644);

// Appends bytes to a file, making it (and the folders above it) when missing. A new file gets newMode,
// a new folder the same rights with search added where reading is given (0600 makes 0700 folders);
// an existing file loses the rights newMode withholds. Returns the system's reason when it failed,
// nothing when it worked. A failed append leaves the file as it was.
std::optional<std::string> AppendToFile(const std::filesystem::path& path, const std::string& bytes,
                                        mode_t newMode = 0644);

// Removes the temporary files that replacements of the named files left beside them in folder (the
// program was killed between writing and renaming). Nothing else is touched: no other file's name, no
// folder below.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string_view> names);
// The same for a folder whose every file the program saves itself (a script's data, a day's census):
// the temporary of any file directly in it.
void RemoveStaleTemporariesOfFolder(const std::filesystem::path& folder);

}  // namespace morva
