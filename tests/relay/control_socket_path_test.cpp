/*
 * Tests where the control socket goes and how its folder is prepared. ControlSocketPath takes a
 * profile folder, a runtime folder that may be unset, and a user id. PrepareControlFolder makes or
 * checks the folder, and returns false with a reason in why when the folder must not be used.
 */
#include "relay/control_socket_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/bot_fixture.h"

namespace morva {
namespace {

TEST(ControlSocketPath, InTheRuntimeFolderOrAPrivateOneBelowTmp) {
    const ControlSocketPlace runtime =
        ControlSocketPath("/home/ann/.config/morvachat/lobby", "/run/user/1000", 1000);
    EXPECT_EQ(runtime.folder, "/run/user/1000/morvachat");
    EXPECT_EQ(runtime.socket.parent_path(), runtime.folder);
    EXPECT_TRUE(runtime.socket.filename().string().starts_with("lobby-")) << runtime.socket;
    EXPECT_TRUE(runtime.socket.filename().string().ends_with(".sock")) << runtime.socket;

    // A null runtime folder and an empty one both fall back to a folder under /tmp named with the
    // user id.
    for (const char* unset : {static_cast<const char*>(nullptr), ""})
        EXPECT_EQ(ControlSocketPath("/srv/bot", unset, 1234).folder, "/tmp/morvachat-1234");
}

TEST(ControlSocketPath, TwoProfilesOfOneNameGetTwoSocketsAndOneProfileAlwaysTheSame) {
    const auto a = ControlSocketPath("/a/bot", "/run/user/1", 1).socket;
    EXPECT_NE(a, ControlSocketPath("/b/bot", "/run/user/1", 1).socket);
    // A trailing slash and a ./ part name the same profile folder, so they give the same socket.
    EXPECT_EQ(a, ControlSocketPath("/a/bot/", "/run/user/1", 1).socket) << "one folder however written";
    EXPECT_EQ(a, ControlSocketPath("/a/./bot", "/run/user/1", 1).socket);
}

TEST(ControlSocketPath, ALongNameIsCutToWhatASocketPathHolds) {
    const std::string runtime = "/run/user/" + std::string(60, '9');
    const auto place = ControlSocketPath("/p/" + std::string(200, 'n'), runtime.c_str(), 1);
    // A 60-digit runtime folder and a 200-byte profile name would overflow the limit, so the path
    // is cut to exactly MaxSocketPathBytes and still ends in .sock.
    EXPECT_EQ(place.socket.string().size(), MaxSocketPathBytes);
    EXPECT_TRUE(place.socket.filename().string().ends_with(".sock"));
}

TEST(ControlSocketPath, TheFolderIsMadePrivateAndAStrangeOneIsRefused) {
    testing::TempProfile profile;
    std::string why;
    const std::filesystem::path folder = profile.dir() / "run";
    ASSERT_TRUE(PrepareControlFolder(folder, ::getuid(), why)) << why;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(PrepareControlFolder(folder, ::getuid(), why)) << "a second start finds it as it left it";

    ::chmod(folder.c_str(), 0755);
    // A folder that others may enter is refused, not repaired.
    EXPECT_FALSE(PrepareControlFolder(folder, ::getuid(), why));
    EXPECT_NE(why.find("only this user may enter"), std::string::npos) << why;
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(PrepareControlFolder(folder, ::getuid() + 1, why)) << "another user's folder";

    const std::filesystem::path file = profile.dir() / "file";
    profile.write("file", "x");
    EXPECT_FALSE(PrepareControlFolder(file, ::getuid(), why));
    // A folder whose parent is missing is not made, and the reason says so.
    EXPECT_FALSE(PrepareControlFolder(profile.dir() / "missing" / "deeper", ::getuid(), why));
    EXPECT_NE(why.find("cannot make"), std::string::npos) << why;
}

}  // namespace
}  // namespace morva
