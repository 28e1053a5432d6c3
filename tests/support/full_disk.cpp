#include "support/full_disk.h"

#include <csignal>
#include <stdexcept>

namespace morva::testing {

// Without SIGXFSZ ignored the kernel would end the process at the first write past the limit.
FullDisk::FullDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &normal_) != 0) throw std::runtime_error("getrlimit(RLIMIT_FSIZE) failed");
}

FullDisk::~FullDisk() {
    free();
}

void FullDisk::fill(rlim_t bytes) {
    rlimit limited = normal_;
    limited.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit(RLIMIT_FSIZE) failed");
    full_ = true;
}

void FullDisk::free() {
    if (!full_) return;
    setrlimit(RLIMIT_FSIZE, &normal_);
    full_ = false;
}

}  // namespace morva::testing
