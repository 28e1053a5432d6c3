#pragma once

#include <sys/resource.h>

namespace morva::testing {

// A full disk, for this process only: no regular file may grow past a size, so a write that would
// take it further fails (EFBIG) after writing what still fits, as ENOSPC does on a disk that fills
// while a file is written. Lifted again when this goes.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Files may hold at most bytes from now on.
    void fill(rlim_t bytes);
    void free();
    bool full() const { return full_; }

private:
    rlimit normal_{};
    bool full_ = false;
};

}  // namespace morva::testing
