#include "platform/profile_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morva {

namespace {

flock wholeFile(short type) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// The process that holds the lock, or 0 when it cannot be told (a holder in another pid namespace).
long holderOf(int fd) {
    flock probe = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return 0;
    return static_cast<long>(probe.l_pid);
}

}  // namespace

bool LockProfile(const std::filesystem::path& profileDir) {
    const std::filesystem::path path = profileDir / "morvachat.lock";
    // Kept open (and so locked) until the process ends; a process lock, which F_GETLK can name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr,
                     "morvachat: the profile %s could not be locked (%s: %s); a second copy on it "
                     "would not be stopped\n",
                     profileDir.c_str(), path.c_str(), std::strerror(errno));
        return true;
    }
    flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) == 0) return true;
    if (errno != EACCES && errno != EAGAIN) {
        std::fprintf(stderr,
                     "morvachat: the profile %s could not be locked (%s); a second copy on it "
                     "would not be stopped\n",
                     profileDir.c_str(), std::strerror(errno));
        return true;
    }
    std::fprintf(stderr, "morvachat: the profile %s is in use by MorvaChat (pid %ld)\n", profileDir.c_str(),
                 holderOf(fd));
    ::close(fd);
    return false;
}

}  // namespace morva
