#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace morva {

// Where the control socket of a profile lives: in $XDG_RUNTIME_DIR/morvachat/ (a folder of this user's
// own, 0700), or, where that variable is unset, in a folder of this user's own below /tmp
// (morvachat-UID). The socket is named after the profile's folder and a short hash of its full path,
// so that two profiles of one name in different places never share a socket.
struct ControlSocketPlace {
    std::filesystem::path folder;
    std::filesystem::path socket;
};
ControlSocketPlace ControlSocketPath(const std::filesystem::path& profileDir, const char* runtimeDir,
                                     uid_t uid);

// Makes the folder (0700) when it is missing. False, with why, when it cannot be made, or when what is
// there is not a folder of this user's that only this user may enter: another user could then take
// the socket's name.
bool PrepareControlFolder(const std::filesystem::path& folder, uid_t uid, std::string& why);

// A Unix-domain socket's path holds at most this many bytes.
inline constexpr std::size_t MaxSocketPathBytes = 107;

}  // namespace morva
