#pragma once

#include <filesystem>

namespace morva {

// Takes the lock of a profile folder for the life of this process: two copies on one profile would
// log on with the same account and throw each other off for ever. The lock is advisory (a lock on the
// file morvachat.lock in the folder), so the kernel drops it on any exit, a crash included. Returns
// false, having said on standard error which process holds it, when another process does; a lock
// that cannot be taken at all (a read-only folder) is said and not held against the start.
bool LockProfile(const std::filesystem::path& profileDir);

}  // namespace morva
