/*
 * Runs replacement and clean-up of files on a real temporary folder, reached only through a folder
 * descriptor and a bare file name. The fixture opens the folder once per test, and the suite at
 * the end repeats each test for both kinds of descriptor. The tests then look at the folder
 * itself: text, mode, kind of entry and number of entries, so a leftover temporary file counts as
 * a failure just as wrong text does.
 */
#include "core/atomic_file.hpp"
#include "core/unique_fd.hpp"
#include "support/temp_folder.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using vv::testing::read_text;
using vv::testing::TempFolder;
using vv::testing::write_text;

// Counts one level only and leaves out "." and "..", as the iterator does, so a folder with one
// file gives 1.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Both kinds of folder descriptor the callers hold: O_PATH (Vorn Code) and O_RDONLY (the framework).
class AtomicFile : public ::testing::TestWithParam<int> {
protected:
    AtomicFile() : dir(::open(folder.path().c_str(), GetParam() | O_DIRECTORY | O_CLOEXEC)) {}
    // Must stay declared before dir: members are built in this order, and opening dir needs the
    // folder to exist already. On the way out the descriptor closes first.
    TempFolder folder{"vv-atomic"};
    vv::UniqueFd dir;
};

TEST_P(AtomicFile, ReplacesWholeKeepsTheModeAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(dir);
    write_text(folder / "notes.txt", "old");
    // 0640 is neither the usual 0644 of a new file nor the 0600 of a private temporary one, so a
    // mode that was not carried over would show.
    fs::permissions(folder / "notes.txt", fs::perms(0640));
    const auto replaced = vv::replace_file_at(dir.get(), "notes.txt", std::string_view("new text"));
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(read_text(folder / "notes.txt"), "new text");
    EXPECT_EQ(fs::status(folder / "notes.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST_P(AtomicFile, ALinkIsReplacedNeverFollowed) {
    ASSERT_TRUE(dir);
    write_text(folder / "target", "kept");
    // The link points to a real file, so a write through it would succeed and change "target" from
    // "kept" to "mine".
    fs::create_symlink(folder / "target", folder / "link");
    ASSERT_TRUE(vv::replace_file_at(dir.get(), "link", std::string_view("mine")));
    EXPECT_EQ(read_text(folder / "target"), "kept");
    EXPECT_FALSE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(read_text(folder / "link"), "mine");
}

TEST_P(AtomicFile, RefusesWhatIsNotAFileNameOrNotAFile) {
    ASSERT_TRUE(dir);
    fs::create_directory(folder / "sub");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // "sub/x" must fail for its slash: sub exists, so simply trying the path could succeed. The
    // last two are proper names of things that are not regular files.
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"", "Invalid argument (os error 22)"},   {".", "Invalid argument (os error 22)"},
        {"..", "Invalid argument (os error 22)"}, {"sub/x", "Invalid argument (os error 22)"},
        {"sub", "Is a directory (os error 21)"},  {"pipe", "Invalid argument (os error 22)"},
    };
    for (const auto& c : cases) {
        const auto refused = vv::replace_file_at(dir.get(), c.name, std::string_view("x"));
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error(), c.error) << c.name;
    }
    // The two are sub and pipe: no refused call left a temporary file behind.
    EXPECT_EQ(entries(folder.path()), 2u);
}

// Only regular files under this module's own temporary names of that one file go; a name longer than what a
// temporary name keeps of it could share its temporaries with another file, so nothing goes then.
TEST_P(AtomicFile, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
    ASSERT_TRUE(dir);
    const std::string long_name(201, 'L');
    const std::string long_stem = "." + long_name.substr(0, 200) + ".vv-";
    // The ending must be exactly twelve characters: eleven, thirteen, a capital or a hyphen keep
    // the file. The start must match the whole name, so an extra dot or a missing letter keeps it
    // too.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".notes.txt.vv-abcdefghij12", true},
        {".notes.txt.vv-0123456789zz", true},
        {"notes.txt", false},
        {".notes.txt.vv-abcdefghij1", false},
        {".notes.txt.vv-abcdefghij123", false},
        {".notes.txt.vv-ABCDEFGHIJ12", false},
        {".notes.txt.vv-abcdefghij-2", false},
        {"notes.txt.vv-abcdefghij12", false},
        {".notes.txt.vv-abcdefghij12~", false},
        {"..notes.txt.vv-abcdefghij12", false},
        {".notes.tx.vv-abcdefghij12", false},
        {".other.txt.vv-abcdefghij12", false},
        {long_stem + "abcdefghij12", false},
    };
    for (const auto& c : cases) {
        write_text(folder / c.name, "x");
    }
    fs::create_directory(folder / ".notes.txt.vv-folder000000");
    // The name fits and the link leads to a regular file, so only a check that does not follow
    // links keeps it.
    fs::create_symlink("notes.txt", folder / ".notes.txt.vv-link00000000");
    vv::remove_stale_temporaries_at(dir.get(), "notes.txt");
    // This name has 202 bytes, and its first 200 are those in long_stem, so the last file in the
    // table looks like its temporary and must still stay.
    vv::remove_stale_temporaries_at(dir.get(), long_name + "x");
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(folder / ".notes.txt.vv-folder000000"));
    EXPECT_TRUE(fs::is_symlink(folder / ".notes.txt.vv-link00000000"));
}

// Temporary names keep 200 bytes of the name: from 200 bytes on, one name's temporaries have the same form as
// those of every longer name that begins with it, so the clean-up of a name that long must touch neither.
TEST_P(AtomicFile, StaleTemporariesAreLeftAloneFromTheKeptLengthOn) {
    ASSERT_TRUE(dir);
    // With 199 letters the longer name keeps its "x" and the two files differ, so just the first
    // goes. With 200 or 201 the "x" is cut off, both have the same stem, and both stay. Each case
    // has its own letter because all share one folder.
    const struct {
        std::size_t length;
        char letter;
        bool removed;
    } cases[] = {{199, 'a', true}, {200, 'b', false}, {201, 'c', false}};
    for (const auto& c : cases) {
        const std::string name(c.length, c.letter);
        const fs::path own = folder / ("." + name.substr(0, 200) + ".vv-abcdefghij12");
        const fs::path longer = folder / ("." + (name + "x").substr(0, 200) + ".vv-0123456789zz");
        write_text(own, "stale");
        write_text(longer, "in use");
        vv::remove_stale_temporaries_at(dir.get(), name);
        EXPECT_EQ(fs::exists(own), !c.removed) << c.length;
        EXPECT_TRUE(fs::exists(longer)) << c.length;
    }
}

// An O_PATH descriptor serves as a base for other calls but cannot itself be read, so the clean-up
// can't list the folder straight from it.
INSTANTIATE_TEST_SUITE_P(FolderDescriptors, AtomicFile, ::testing::Values(O_PATH, O_RDONLY));

} // namespace
