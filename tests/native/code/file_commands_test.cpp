// Listing, reading and writing inside an approved project.

#include "code/code_commands.hpp"
#include "code/confinement.hpp"
#include "code/project_fs.hpp"
#include "code_fixture.hpp"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace vv::code;
using vv::code::testing::CodeFixture;
using vv::code::testing::read_text;
using vv::code::testing::write_text;
namespace fs = std::filesystem;

// The commands get the project as text through root(), while proj serves the tests for looking at
// the disk directly. Each test starts with an empty approved project and an empty folder beside
// it.
class FileCommands : public CodeFixture {
protected:
    FileCommands() {
        proj = make_dir("proj");
        make_dir("outside");
    }
    void SetUp() override { approve(proj); }

    std::string root() const { return proj.string(); }

    // Looks at the entry itself and not at a link's target, and drops the file type bits so that
    // the result compares with plain octal modes. If lstat fails, the zeroed structure gives mode
    // 0.
    mode_t mode_of(const fs::path& p) const {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    fs::path proj;
};

// The order readdir gives, which the listing must keep.
std::vector<std::string> readdir_order(const fs::path& dir) {
    // Hidden names are kept and only the two dot entries are left out. Several tests also use this
    // to show that a folder holds nothing but the expected files.
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(d);
    return names;
}

TEST_F(FileCommands, ListingKeepsTheFolderOrderAndDoesNotFollowLinks) {
    // Since 97 is prime, the 40 numbers are all different and come out of order: 0, 62, 27 and so
    // on. Creation order and alphabetical order thus differ, and a listing that sorted its names
    // would be noticed.
    for (int i = 0; i < 40; ++i) {
        write_text(proj / ("f" + std::to_string(i * 7919 % 97)), "");
    }
    make_dir("proj/dir");
    write_text(proj / ".hidden", "");
    // A link to a folder must be listed with is_dir false, as only the real folder "dir" may
    // answer true.
    fs::create_directory_symlink("dir", proj / "dir_link");
    fs::create_symlink("../outside", proj / "out_link");
    write_text(proj / "caf\xE9", "");

    const auto listing = code_list_dir(state, root(), ".");
    ASSERT_TRUE(listing.ok()) << listing.error();
    std::vector<std::string> names;
    for (const auto& entry : *listing) {
        // Exactly two keys, with the name first, as the page receives them in this order.
        ASSERT_EQ(entry.size(), 2u);
        EXPECT_EQ(entry.begin().key(), "name");
        const std::string name = entry["name"].get<std::string>();
        // The listing shows the byte 0xE9 as U+FFFD. It is turned back here so that the names can
        // be compared with the raw bytes readdir gives.
        names.push_back(name == "caf\xEF\xBF\xBD" ? "caf\xE9" : name);
        EXPECT_EQ(entry["is_dir"].get<bool>(), name == "dir") << name;
    }
    EXPECT_EQ(names, readdir_order(proj));
    EXPECT_EQ(*code_list_dir(state, root(), ""), *listing);
    // An empty folder answers an empty array and not null.
    EXPECT_EQ(vv::dump_json(*code_list_dir(state, root(), "dir")), "[]");
}

// A path that leads out is refused by the confinement, with the path quoted. The other two get as
// far as the disk, and the system's own error text is passed on.
TEST_F(FileCommands, ListingRefusals) {
    write_text(proj / "file.txt", "x");
    const std::pair<std::string, std::string> cases[] = {
        {"file.txt", "Not a directory (os error 20)"},
        {"missing", "No such file or directory (os error 2)"},
        {"../outside", std::string(kOutsideProjectPrefix) + "../outside"},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(code_list_dir(state, root(), path).error(), error);
    }
}

TEST_F(FileCommands, ReadAnswersTheExactTextOrRefusesNonUtf8) {
    // Line ends and the byte order mark must come back untouched, so that writing the text again
    // would not change the file.
    const std::pair<std::string, std::string> texts[] = {
        {"empty", ""},
        {"crlf", "a\r\nb\r\n"},
        {"bom", "\xEF\xBB\xBFol\xC3\xA1"},
        {"emoji", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        write_text(proj / name, text);
        EXPECT_EQ(*code_read_file(state, root(), name), vv::json(text));
    }
    // Each is invalid in its own way: a lead byte with nothing after it, the byte 0xFF, an encoded
    // surrogate (U+D800) and a two-byte form of "/". The literal "\x7F" is split from "ELF"
    // because the hex escape would otherwise take in the E. Its length is given since it holds a
    // NUL.
    const std::pair<std::string, std::string> bad[] = {
        {"latin1", "ol\xE1"},
        {"binary", std::string("\x7F"
                               "ELF\x02\x01\x01\x00\xFF\xFE",
                               10)},
        {"surrogate", "\xED\xA0\x80"},
        {"overlong", "\xC0\xAF"},
    };
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        write_text(proj / name, bytes);
        EXPECT_EQ(code_read_file(state, root(), name).error(), "stream did not contain valid UTF-8");
    }
    EXPECT_EQ(code_read_file(state, root(), ".").error(), "Is a directory (os error 21)");
    EXPECT_EQ(code_read_file(state, root(), "missing").error(), "No such file or directory (os error 2)");
}

// Opening a named pipe in the usual way waits for the other end, and nobody opens it here, so a
// blocking open would hang the test. The last check shows that the refused write did not replace
// the pipe with a file.
TEST_F(FileCommands, SpecialFilesAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo((proj / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(code_read_file(state, root(), "fifo").error(), kNotRegularFileText);
    EXPECT_EQ(code_write_file(state, root(), "fifo", "x").error(), kNotRegularFileText);
    struct stat st {};
    ASSERT_EQ(::lstat((proj / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileCommands, WriteCreatesMissingFoldersAndReplacesWholeFiles) {
    ASSERT_TRUE(code_write_file(state, root(), "a/b/c.txt", "ol\xC3\xA1\r\n")->is_null());
    EXPECT_TRUE(fs::is_directory(proj / "a" / "b"));
    EXPECT_EQ(read_text(proj / "a" / "b" / "c.txt"), "ol\xC3\xA1\r\n");

    // The new text is shorter than the old one, so anything left over from the 1000 bytes would
    // show. The absolute path inside the project is accepted like a relative one.
    write_text(proj / "long.txt", std::string(1000, 'x'));
    ASSERT_TRUE(code_write_file(state, root(), proj.string() + "/long.txt", "short").ok());
    EXPECT_EQ(read_text(proj / "long.txt"), "short");
    ASSERT_TRUE(code_write_file(state, root(), "long.txt", "").ok());
    EXPECT_EQ(read_text(proj / "long.txt"), "");

    EXPECT_EQ(code_write_file(state, root(), "a", "x").error(), "Is a directory (os error 21)");
    EXPECT_EQ(code_write_file(state, root(), ".", "x").error(), "Is a directory (os error 21)");
    // A file in the middle of the path is neither replaced nor turned into a folder; the write
    // fails.
    EXPECT_EQ(code_write_file(state, root(), "long.txt/x", "x").error(), "Not a directory (os error 20)");
}

// A write ends up in place through a temporary file, so the old mode has to be carried over to it.
// Otherwise a script would lose its execute bits each time it was saved.
TEST_F(FileCommands, WriteKeepsTheModeOfAnExistingFile) {
    write_text(proj / "run.sh", "#!/bin/sh\n");
    ::chmod((proj / "run.sh").c_str(), 0751);
    ASSERT_TRUE(code_write_file(state, root(), "run.sh", "#!/bin/sh\necho\n").ok());
    EXPECT_EQ(mode_of(proj / "run.sh"), 0751u);

    // A new file follows the mask: 0666 without 027 gives 0640. The mask belongs to the process,
    // so it is put back before anything else is created.
    const mode_t old_mask = ::umask(027);
    ASSERT_TRUE(code_write_file(state, root(), "new.txt", "x").ok());
    ::umask(old_mask);
    EXPECT_EQ(mode_of(proj / "new.txt"), 0640u);
}

TEST_F(FileCommands, AFailedWriteLeavesTheOldFileWhole) {
    write_text(proj / "data.txt", "original");
    // Going over the limit sends SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error that can be checked.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards without privileges. It
    // applies to every file the process writes, which is why it is lifted before the checks report
    // anything.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto written = code_write_file(state, root(), "data.txt", std::string(100, 'y'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(written.error(), "File too large (os error 27)");
    // The 100 bytes fail after at most 16, so writing over the file directly would have damaged
    // it. The folder check below also shows that the unfinished temporary file was removed.
    EXPECT_EQ(read_text(proj / "data.txt"), "original");
    EXPECT_EQ(readdir_order(proj), std::vector<std::string>{"data.txt"});
}

TEST_F(FileCommands, NothingIsTouchedOutsideTheProject) {
    fs::create_symlink("../outside", proj / "out_link");
    const std::string outside = kOutsideProjectPrefix;
    const std::pair<std::string, std::string> cases[] = {
        {"../x", outside + "../x"},
        {"../outside/new/x", outside + "../outside/new/x"},
        {"out_link/x", outside + "out_link/x"},
        {(tmp / "outside" / "x").string(), outside + (tmp / "outside" / "x").string()},
        {std::string("x\0y", 3), kInvalidPathText},
    };
    // All three commands must refuse with the same text, as they share one confinement. The folder
    // outside has to stay empty at the end, which also covers the parent folders a write would
    // otherwise create.
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(code_write_file(state, root(), path, "x").error(), error);
        EXPECT_EQ(code_read_file(state, root(), path).error(), error);
        EXPECT_EQ(code_list_dir(state, root(), path).error(), error);
    }
    EXPECT_TRUE(fs::is_empty(tmp / "outside"));
}

// Walking up such a path one name at a time, rebuilding it at every level, would hold the calls for hours.
TEST_F(FileCommands, APathOfMillionsOfNamesIsRefusedAtOnce) {
    // Six million bytes of names that do not exist and that no ".." takes off again. The length
    // alone must decide, and the write must not have created the first few folders before
    // noticing.
    std::string path;
    for (int i = 0; i < 3'000'000; ++i) {
        path += "a/";
    }
    const std::string too_long = "File name too long (os error 36)";
    EXPECT_EQ(code_read_file(state, root(), path).error(), too_long);
    EXPECT_EQ(code_write_file(state, root(), path + "f", "x").error(), too_long);
    EXPECT_EQ(code_list_dir(state, root(), path).error(), too_long);
    EXPECT_TRUE(fs::is_empty(proj));
}

// What a write cut short by a kill leaves under its temporary name goes at the next write of the same file;
// other files, and the user's files that merely look alike, stay.
TEST_F(FileCommands, AWriteRemovesWhatAnInterruptedWriteOfTheFileLeft) {
    make_dir("proj/src");
    // Each name misses the pattern in one way: it belongs to other.txt, its ending is too short,
    // something follows the ending, or the leading dot is absent. The two names written below fit
    // it: a dot, the file's name, ".vv-" and twelve lowercase letters or digits.
    const std::vector<std::string> kept = {"other.txt", ".other.txt.vv-k3j9x0q2m7ab", ".notes.txt.vv-mine",
                                           ".notes.txt.vv-k3j9x0q2m7ab.bak", "notes.txt.vv-k3j9x0q2m7ab"};
    for (const std::string& name : kept) {
        write_text(proj / "src" / name, "user");
    }
    write_text(proj / "src" / ".notes.txt.vv-k3j9x0q2m7ab", "half writ");
    write_text(proj / "src" / ".notes.txt.vv-0p4z8w1c6y5d", "");
    ASSERT_TRUE(code_write_file(state, root(), "src/notes.txt", "whole").ok());

    std::vector<std::string> expected = kept;
    expected.push_back("notes.txt");
    std::vector<std::string> left = readdir_order(proj / "src");
    // Both lists are sorted because the order of the folder does not matter here, only which names
    // are left.
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(read_text(proj / "src" / "notes.txt"), "whole");
}

TEST_F(FileCommands, TheRootIsCheckedBeforeThePath) {
    write_text(proj / "file.txt", "x");
    make_dir("proj/src");
    // This path would be refused for its NUL with another text. Getting kNoAccessText therefore
    // proves that the root was looked at first, and that a caller without access learns nothing
    // about the path.
    const std::string bad_path("\0", 1);
    // In turn: the parent of the approved folder, a folder that does not exist, a file, the empty
    // text, and the approved folder with a NUL at its end.
    for (const std::string& bad_root : {tmp.string(), (tmp / "proj2").string(), (proj / "file.txt").string(),
                                        std::string(), root() + std::string("\0", 1)}) {
        SCOPED_TRACE(bad_root);
        EXPECT_EQ(code_list_dir(state, bad_root, bad_path).error(), kNoAccessText);
        EXPECT_EQ(code_read_file(state, bad_root, bad_path).error(), kNoAccessText);
        EXPECT_EQ(code_write_file(state, bad_root, bad_path, "x").error(), kNoAccessText);
    }
    // A subfolder as root confines the call to it.
    EXPECT_EQ(code_read_file(state, (proj / "src").string(), "../file.txt").error(),
              std::string(kOutsideProjectPrefix) + "../file.txt");
}

// A link swapped in after the check (by a command running in the project, say) is not followed.
TEST_F(FileCommands, OpeningNeverFollowsALinkInsideTheResolvedPath) {
    // The opening functions are called directly, because the commands resolve the path first and
    // would refuse these links before any opening. That is just the state a link swapped in later
    // would produce.
    make_dir("proj/real");
    write_text(tmp / "outside" / "secret", "s");
    fs::create_symlink(tmp / "outside" / "secret", proj / "last_link");
    fs::create_directory_symlink(tmp / "outside", proj / "mid_link");

    // The error tells where the link stood: as the last name it is refused as a link, and in the
    // middle as something that is not a folder.
    EXPECT_EQ(open_in_project(proj, proj / "last_link", O_RDONLY).error(),
              "Too many levels of symbolic links (os error 40)");
    EXPECT_EQ(open_in_project(proj, proj / "mid_link" / "secret", O_RDONLY).error(),
              "Not a directory (os error 20)");
    EXPECT_EQ(open_folder_chain(proj, {"mid_link", "new"}, true).error(), "Not a directory (os error 20)");
    // A real folder opens by the same route, so the refusals above are due to the links. Nothing
    // named "new" may have appeared in the folder behind the link either.
    EXPECT_TRUE(open_in_project(proj, proj / "real", O_RDONLY | O_DIRECTORY).ok());
    EXPECT_FALSE(fs::exists(tmp / "outside" / "new"));
}

} // namespace
