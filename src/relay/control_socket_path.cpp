/*
 * Works out where a profile's control socket goes, and makes and checks the folder that holds it.
 * ControlSocketPath only computes paths. PrepareControlFolder creates the folder it names when
 * missing and accepts it only if it belongs to this user alone.
 */
#include "relay/control_socket_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morva {

namespace {

// FNV-1a: short, stable across runs and builds, which is all a name needs.
std::string PathHash(const std::string& path) {
    // The 32-bit FNV offset basis here, and its prime on the next line.
    std::uint32_t hash = 2166136261u;
    for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char text[9];
    // Eight hex digits and the terminating NUL fill the nine bytes.
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

}  // namespace

ControlSocketPlace ControlSocketPath(const std::filesystem::path& profileDir, const char* runtimeDir,
                                     uid_t uid) {
    // Making the path absolute and canonical gives two spellings of one folder the same hash.
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(profileDir));
    // "DIR/" names DIR.
    if (!full.has_filename()) full = full.parent_path();
    ControlSocketPlace place;
    place.folder = runtimeDir && *runtimeDir
                       ? std::filesystem::path(runtimeDir) / "morvachat"
                       : std::filesystem::path("/tmp") / ("morvachat-" + std::to_string(uid));
    // The hash covers the whole path, so two sockets stay distinct even when their names are cut.
    const std::string suffix = "-" + PathHash(full.string()) + ".sock";
    std::string name = full.filename().string();
    if (name.empty()) name = "profile";
    // Room for the folder, a slash and the suffix; the name is cut to what is left.
    const std::size_t room =
        MaxSocketPathBytes - std::min(MaxSocketPathBytes, place.folder.string().size() + 1 + suffix.size());
    name.resize(std::min(name.size(), room));
    place.socket = place.folder / (name + suffix);
    return place;
}

bool PrepareControlFolder(const std::filesystem::path& folder, uid_t uid, std::string& why) {
    // An existing entry is accepted here and checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot make " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0) {
        why = "cannot look at " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // Mask 077 catches any group or other permission bit.
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0) {
        why = folder.string() + " is not a folder of this user's that only this user may enter";
        return false;
    }
    return true;
}

}  // namespace morva
