#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/bot_fixture.h"
#include "support/child_process.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

// The process that holds the profile's lock, 0 for none.
pid_t LockHolder(const TempProfile& profile) {
    const int fd = ::open((profile.dir() / "morvachat.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
    ::close(fd);
    return asked && probe.l_type != F_UNLCK ? probe.l_pid : 0;
}

bool WaitForHolder(const TempProfile& profile, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LockHolder(profile) != pid) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<std::string> Command(const TempProfile& profile, bool window) {
    std::vector<std::string> argv = {MORVACHAT_PATH, window ? "--window" : "--terminal"};
    argv.insert(argv.end(), {"--profile", profile.dir().string()});
    return argv;
}

// Two copies on one profile would log on with the same account and knock each other off for ever.
// Either face refuses a profile that either face holds; the tests have an offscreen display.
TEST(ProfileLock, ASecondCopyOnAProfileInUseStopsWithStatusOneAndTheHoldersPid) {
    for (const bool firstWindow : {false, true}) {
        TempProfile profile;
        profile.write("config.bot", ValidConfig());
        ChildProcess first(Command(profile, firstWindow));
        ASSERT_TRUE(WaitForHolder(profile, first.pid())) << first.output();
        for (const bool secondWindow : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "first window " << firstWindow << ", second window " << secondWindow);
            ChildProcess second(Command(profile, secondWindow));
            EXPECT_EQ(second.waitForExit(), 1);
            EXPECT_EQ(second.output(), "morvachat: the profile " + profile.dir().string() +
                                           " is in use by MorvaChat (pid " + std::to_string(first.pid()) +
                                           ")\n");
        }
        EXPECT_EQ(LockHolder(profile), first.pid()) << "a refused start leaves the lock alone";
    }
}

TEST(ProfileLock, TheLockGoesWithItsHolderHoweverItEnds) {
    TempProfile profile;
    profile.write("config.bot", ValidConfig());
    for (const int signal : {SIGKILL, SIGTERM}) {
        ChildProcess holder(Command(profile, false));
        ASSERT_TRUE(WaitForHolder(profile, holder.pid())) << holder.output();
        holder.signalAndWait(signal);
        EXPECT_EQ(LockHolder(profile), 0) << signal;
    }
    ChildProcess next(Command(profile, false));
    EXPECT_TRUE(WaitForHolder(profile, next.pid())) << next.output();
    // Up and running (its signal handlers in place): it ends as it always does.
    ASSERT_TRUE(next.waitForOutput(" socket(s) for connection.")) << next.output();
    EXPECT_EQ(next.signalAndWait(SIGTERM), 0);
}

}  // namespace
}  // namespace morva::testing
