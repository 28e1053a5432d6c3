#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <span>

#include "support/bot_fixture.h"
#include "support/full_disk.h"

namespace morva {
namespace {

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

struct ModeCase {
    std::optional<mode_t> existing;  // the mode of the file replaced, if there is one
    mode_t newMode;
    mode_t expected;
};

class ReplacedFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ReplacedFileMode, KeepsTheModeOfTheFileItReplacesOrGivesANewOneItsOwn) {
    const testing::TempProfile folder;
    const auto path = folder.dir() / "config.bot";
    if (GetParam().existing) {
        folder.write("config.bot", "old");
        ASSERT_EQ(::chmod(path.c_str(), *GetParam().existing), 0);
    }
    EXPECT_EQ(ReplaceFileAtomically(path, "new", GetParam().newMode), std::nullopt);
    EXPECT_EQ(folder.read("config.bot"), "new");
    EXPECT_EQ(ModeOf(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFileMode,
                         ::testing::Values(ModeCase{0600, 0644, 0600}, ModeCase{0640, 0600, 0640},
                                           ModeCase{0644, 0600, 0644}, ModeCase{std::nullopt, 0600, 0600},
                                           ModeCase{std::nullopt, 0644, 0644}));

TEST(Files, ReadingSaysWhyItFailedAndWhetherTheFileIsMissing) {
    const testing::TempProfile folder;
    const FileContent missing = ReadWholeFile(folder.dir() / "none.bot");
    EXPECT_FALSE(missing.bytes);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.error, "No such file or directory");

    std::filesystem::create_directory(folder.dir() / "folder.bot");
    const FileContent folderRead = ReadWholeFile(folder.dir() / "folder.bot");
    EXPECT_FALSE(folderRead.bytes);
    EXPECT_FALSE(folderRead.missing);
    EXPECT_EQ(folderRead.error, "Is a directory");

    folder.write("some.bot", std::string("a\0b", 3));
    EXPECT_EQ(ReadWholeFile(folder.dir() / "some.bot").bytes, std::string("a\0b", 3));
}

TEST(Files, AReplaceThatFailsSaysWhyAndLeavesNoTemporaryFile) {
    const testing::TempProfile folder;
    std::filesystem::create_directory(folder.dir() / "acces.bot");
    EXPECT_EQ(ReplaceFileAtomically(folder.dir() / "acces.bot", "x"), "Is a directory");
    EXPECT_EQ(ReplaceFileAtomically(folder.dir() / "gone" / "acces.bot", "x"), "No such file or directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
}

// A disk that fills up in the middle of a write: the replaced file keeps its old content, and the
// log keeps whole lines, without the part of the new ones that found room.
TEST(Files, AFullDiskFailsAWriteWithItsReasonAndLeavesNoPartOfIt) {
    const testing::TempProfile folder;
    const auto list = folder.dir() / "acces.bot";
    const auto log = folder.dir() / "Chat Logs" / "lobby.log";
    ASSERT_EQ(ReplaceFileAtomically(list, "Old\r\n"), std::nullopt);
    ASSERT_EQ(AppendToFile(log, "[12:00:00] first\n"), std::nullopt);
    testing::FullDisk disk;
    disk.fill(24);
    EXPECT_EQ(ReplaceFileAtomically(list, std::string(100, 'x')), "File too large");
    EXPECT_EQ(AppendToFile(log, "[12:00:01] second line, longer than the room left\n"), "File too large");
    disk.free();
    EXPECT_EQ(ReadWholeFile(list).bytes, "Old\r\n");
    EXPECT_EQ(ReadWholeFile(log).bytes, "[12:00:00] first\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 2);
}

struct LeftoverCase {
    const char* path;  // below the folder that is cleaned
    bool removed;
};

// Writes every case's file, cleans the folder, and checks which files went.
template <typename Clean>
void expectCleaned(std::span<const LeftoverCase> cases, Clean clean) {
    testing::TempProfile profile;
    for (const auto& c : cases) {
        std::filesystem::create_directories((profile.dir() / c.path).parent_path());
        profile.write(c.path, "x");
    }
    clean(profile.dir());
    for (const auto& c : cases) EXPECT_EQ(!profile.exists(c.path), c.removed) << c.path;
}

// The profile folder may be a home folder: only the temporaries of the files the program saves there
// go, never a user's file that happens to look like one, never anything in a folder below.
TEST(Files, StartUpRemovesOnlyTheTemporariesOfTheNamedFilesBesideThem) {
    const LeftoverCase cases[] = {
        {"config.bot.tmp-a1B2c3", true},
        {"acces.bot.tmp-ZZZZZZ", true},
        {"config.bot", false},
        {"notes.txt.tmp-a1B2c3", false},
        {"config.bot.tmp-a1B2c", false},
        {"config.bot.tmp-a1B2c3d", false},
        {"config.bot.tmp-a1.2c3", false},
        {"xconfig.bot.tmp-a1B2c3", false},
        {"Documents/config.bot.tmp-a1B2c3", false},
        {"Documents/report.odt.tmp-q9W8e7", false},
    };
    const std::string_view names[] = {"config.bot", "acces.bot"};
    expectCleaned(cases, [&](const std::filesystem::path& dir) { RemoveStaleTemporaries(dir, names); });
}

TEST(Files, AFolderOfTheProgramsOwnLosesEveryTemporaryDirectlyInItOnly) {
    const LeftoverCase cases[] = {
        {"seen.txt.tmp-a1B2c3", true},
        {"x.tmp-000000", true},
        {"seen.txt", false},
        {"seen.txt.tmp-", false},
        {"below/seen.txt.tmp-a1B2c3", false},
    };
    expectCleaned(cases, RemoveStaleTemporariesOfFolder);
}

}  // namespace
}  // namespace morva
