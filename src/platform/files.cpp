/*
 * File helpers for the program's saved and logged files, written with POSIX calls. ReadWholeFile
 * reads a file in one piece and tells a missing file apart from other errors.
 * ReplaceFileAtomically writes a temporary file next to the target and renames it over the target,
 * and RemoveStaleTemporaries clears such temporaries left behind. AppendToFile makes the missing
 * folders, appends and narrows the file's mode, keeping the file to whole writes when a write
 * fails.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace morva {

FileContent ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // The third field is true only for a missing file, so callers can tell an absent file from an
    // unreadable one.
    if (!file) return FileContent{std::nullopt, std::strerror(errno), errno == ENOENT};
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    // ferror can be set while errno is still zero; EIO then stands in, so the result is never a
    // success message.
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) return FileContent{std::nullopt, std::strerror(error), false};
    return FileContent{std::move(bytes), {}, false};
}

namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a write of zero bytes counts as EIO so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t modeFor(const std::filesystem::path& path, mode_t newMode) {
    struct stat existing {};
    // An existing file keeps its permission bits, setuid and sticky included; only a new file
    // takes newMode.
    return ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newMode;
}

constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t TemporaryLetters = 6;

// The name ReplaceFileAtomically gives the temporary file of a file named original (any name when it
// is empty): that name, the mark, and the six letters or digits that mkstemp chooses.
bool IsTemporaryName(std::string_view name, std::string_view original) {
    // The suffix is 5 + 6 = 11 characters, as in "config.bot.tmp-a1B2c3".
    const std::size_t suffix = TemporaryMark.size() + TemporaryLetters;
    // At least one character must come before the mark, so ".tmp-abcdef" alone does not match.
    if (name.size() <= suffix) return false;
    const std::size_t mark = name.size() - suffix;
    if (!original.empty() && name.substr(0, mark) != original) return false;
    const std::string_view letters = name.substr(mark + TemporaryMark.size());
    return name.substr(mark, TemporaryMark.size()) == TemporaryMark &&
           std::ranges::all_of(letters, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Only the folder itself is looked at, never a folder below it: a profile may be a home folder.
template <typename IsStale>
void removeTemporariesIn(const std::filesystem::path& folder, IsStale isStale) {
    std::error_code error;
    // The error_code forms never throw; iteration stops at the first error.
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        if (entry->is_regular_file(error) && isStale(entry->path().filename().string()))
            std::filesystem::remove(entry->path(), error);
}

// Makes folder and the missing folders above it, each with mode (less the umask).
std::optional<std::string> makeFolders(const std::filesystem::path& folder, mode_t mode) {
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    // Parents are made first, recursively; the recursion ends at the root, whose parent is itself.
    if (folder.has_relative_path() && folder.parent_path() != folder)
        if (auto failure = makeFolders(folder.parent_path(), mode)) return failure;
    // EEXIST covers a folder made by someone else between the check and mkdir.
    if (::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST) return std::nullopt;
    return std::strerror(errno);
}

// A file made before with wider rights is narrowed to those of mode.
bool narrowMode(int fd, mode_t mode) {
    struct stat existing {};
    if (::fstat(fd, &existing) != 0) return false;
    const mode_t rights = existing.st_mode & 07777;
    // Mode 0600 on an existing 0644 file: 0644 & ~0600 is 0044, so fchmod sets 0600; a 0600 file
    // is left alone.
    return (rights & ~mode) == 0 || ::fchmod(fd, rights & mode) == 0;
}

}  // namespace

std::optional<std::string> ReplaceFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                                 mode_t newMode) {
    // mkstemp replaces the trailing six X's and creates the file exclusively.
    std::string temporary = path.string() + std::string(TemporaryMark) + std::string(TemporaryLetters, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::strerror(errno);
    // fsync before the rename, so the name never points at contents not yet on disk.
    const bool written = ::fchmod(fd, modeFor(path, newMode)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return std::nullopt;
    // A write failure reports its own error; otherwise the error of close or rename is reported.
    const int error = !written ? writeError : errno;
    std::remove(temporary.c_str());
    return std::strerror(error);
}

std::optional<std::string> AppendToFile(const std::filesystem::path& path, const std::string& bytes,
                                        mode_t newMode) {
    // Each read bit adds the matching search bit: 0600 gives folders 0700, so they can be entered.
    if (auto failure = makeFolders(path.parent_path(), newMode | ((newMode & 0444) >> 2))) return failure;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, newMode);
    if (fd < 0) return std::strerror(errno);
    // The end offset before writing is where a failed write is cut back to.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool written = narrowMode(fd, newMode) && writeAll(fd, bytes);
    // Saved before ftruncate and close can change errno.
    const int error = errno;
    // A disk that filled up in the middle leaves part of a line: it goes, so the file keeps whole lines.
    if (!written && before >= 0) {
        [[maybe_unused]] const int undone = ::ftruncate(fd, before);
    }
    const bool closed = ::close(fd) == 0;
    if (written && closed) return std::nullopt;
    // After a good write, a failing close reports its own errno.
    return std::strerror(written ? errno : error);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string_view> names) {
    removeTemporariesIn(folder, [names](const std::string& name) {
        // Empty names are skipped, so one cannot match every temporary.
        return std::ranges::any_of(
            names, [&](std::string_view saved) { return !saved.empty() && IsTemporaryName(name, saved); });
    });
}

void RemoveStaleTemporariesOfFolder(const std::filesystem::path& folder) {
    // An empty original matches a temporary of any name in the folder.
    removeTemporariesIn(folder, [](const std::string& name) { return IsTemporaryName(name, {}); });
}

}  // namespace morva
