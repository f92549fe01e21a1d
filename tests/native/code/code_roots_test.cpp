// code-roots.json: its exact layout, what loading tolerates, the 200-entry cap and the atomic replacement.

#include "code/code_roots.hpp"
#include "code/confinement.hpp"
#include "code_fixture.hpp"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace vv::code;
using vv::code::testing::CodeFixture;
using vv::code::testing::read_text;
using vv::code::testing::write_text;
namespace fs = std::filesystem;

class CodeRoots : public CodeFixture {};

TEST_F(CodeRoots, RenderWritesTheExactLayout) {
    EXPECT_EQ(*render_roots({}), "[]");
    EXPECT_EQ(*render_roots({"/a"}), "[\n  \"/a\"\n]");
    EXPECT_EQ(*render_roots({"/a", "/b c"}), "[\n  \"/a\",\n  \"/b c\"\n]");
    // The quote, the backslash and the tab are escaped, while the two UTF-8 bytes of the accented
    // letter are written as they are.
    EXPECT_EQ(*render_roots({"/q\"uo\\te/\xC3\xA9\t"}), "[\n  \"/q\\\"uo\\\\te/\xC3\xA9\\t\"\n]");
    // A lone E9 byte is not valid UTF-8. One such path fails the whole rendering, even beside a
    // good one.
    EXPECT_EQ(render_roots({"/ok", "/caf\xE9"}).error(), kInvalidUtf8PathText);
}

TEST_F(CodeRoots, ApprovalsAreSavedInOrderAndAMovedEntryGoesLast) {
    const fs::path a = make_dir("a"), b = make_dir("b");
    approve(a);
    EXPECT_EQ(read_text(roots_file()), "[\n  \"" + a.string() + "\"\n]");
    approve(b);
    // Approving a again moves it behind b instead of listing it twice.
    approve(a);
    EXPECT_EQ(read_text(roots_file()), "[\n  \"" + b.string() + "\",\n  \"" + a.string() + "\"\n]");
}

TEST_F(CodeRoots, UnusableFilesLoadAsAnEmptyList) {
    const fs::path a = make_dir("a");
    // The entry names a folder that exists, so an empty result can only come from the file being
    // rejected as a whole, not from this entry being dropped.
    const std::string entry = "\"" + a.string() + "\"";
    const std::pair<const char*, std::string> cases[] = {
        {"not UTF-8", "[" + entry + ", \"/caf\xE9\"]"},
        {"not JSON", "pastas"},
        {"object", "{\"a\": " + entry + "}"},
        {"string", entry},
        {"non-string element", "[" + entry + ", 1]"},
        {"text after the array", "[" + entry + "] x"},
        {"second array", "[" + entry + "][]"},
        {"comment", "[" + entry + "] // x"},
        {"lone surrogate", "[" + entry + ", \"\\ud800\"]"},
        {"empty file", ""},
    };
    // No approval has run in this test, so the folder for the file has to be made by hand.
    fs::create_directories(roots_file().parent_path());
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        write_text(roots_file(), text);
        EXPECT_TRUE(load_roots(roots_file()).empty());
    }
    EXPECT_TRUE(load_roots(data_home / "missing.json").empty());
    EXPECT_TRUE(load_roots(data_home).empty()); // a folder, not a file
    // A plain open of a FIFO for reading waits for a writer, and none ever comes here; a loader
    // that did so would hang the test.
    ASSERT_EQ(::mkfifo((data_home / "fifo").c_str(), 0600), 0);
    EXPECT_TRUE(load_roots(data_home / "fifo").empty()); // and without blocking
}

TEST_F(CodeRoots, LoadKeepsAbsoluteExistingFoldersInFileOrder) {
    const fs::path a = make_dir("a"), b = make_dir("b");
    write_text(tmp / "file", "x");
    fs::create_directory_symlink(b, tmp / "link_to_b");
    fs::create_directories(roots_file().parent_path());
    // Eight entries with uneven whitespace between them. The relative path, the plain file, the
    // missing folder and the path ending in an escaped NUL are dropped, which leaves four.
    const std::string text = "  [\n\"" + b.string() + "\" ,\"relative\",\"" + (tmp / "file").string() +
                             "\",\"" + (tmp / "gone").string() + "\",\"" + a.string() + "\\u0000\",\"" +
                             (tmp / "link_to_b").string() + "\",\r\n\t\"" + a.string() + "\",\"" +
                             b.string() + "\"]\n ";
    write_text(roots_file(), text);
    // The link is kept under its own name rather than its target's, and b stays twice: loading
    // neither resolves nor removes duplicates.
    EXPECT_EQ(load_roots(roots_file()), (RootList{b, tmp / "link_to_b", a, b}));

    // Dropped entries stay in the file until the next save.
    EXPECT_TRUE(check_approved(state.roots, a.string()).ok());
    EXPECT_EQ(read_text(roots_file()), text);
}

TEST_F(CodeRoots, TheListIsCutToTheNewest200AtTheNextApproval) {
    RootList many;
    for (int i = 0; i < 205; ++i) {
        many.push_back(make_dir("r" + std::to_string(i)));
    }
    // Saving directly does not apply the cap, which is how a file with more than 200 entries comes
    // about here.
    ASSERT_TRUE(save_roots(roots_file(), many).ok());
    // All 205 load; the oldest still counts until an approval cuts it.
    EXPECT_TRUE(check_approved(state.roots, many.front().string()).ok());

    const fs::path fresh = make_dir("fresh");
    approve(fresh);
    // 205 old folders and the fresh one make 206, so the six oldest, r0 to r5, must go. The two
    // checks at the end sit on either side of that cut.
    RootList expected(many.begin() + 6, many.end());
    expected.push_back(fresh);
    EXPECT_EQ(load_roots(roots_file()), expected);
    EXPECT_FALSE(check_approved(state.roots, many[5].string()).ok());
    EXPECT_TRUE(check_approved(state.roots, many[6].string()).ok());
}

TEST_F(CodeRoots, The201stApprovalDropsTheOldest) {
    RootList folders;
    for (int i = 0; i < 201; ++i) {
        folders.push_back(make_dir("r" + std::to_string(i)));
    }
    // Exactly 200 approvals still fit, with the first folder at the front; only the next one
    // pushes it out.
    for (std::size_t i = 0; i < 200; ++i) {
        approve(folders[i]);
    }
    EXPECT_EQ(load_roots(roots_file()).size(), 200u);
    EXPECT_EQ(load_roots(roots_file()).front(), folders[0]);
    approve(folders[200]);
    EXPECT_EQ(load_roots(roots_file()), RootList(folders.begin() + 1, folders.end()));
}

TEST_F(CodeRoots, AnInvalidFileIsOverwrittenByTheNextApproval) {
    fs::create_directories(roots_file().parent_path());
    // The number makes the whole list unusable, so the approval starts from an empty one and "/x"
    // is not carried over.
    write_text(roots_file(), "[\"/x\", 1]");
    const fs::path a = make_dir("a");
    approve(a);
    EXPECT_EQ(read_text(roots_file()), "[\n  \"" + a.string() + "\"\n]");
}

TEST_F(CodeRoots, SaveReplacesTheFileAndNeverLeavesItHalfWritten) {
    const fs::path a = make_dir("a");
    ASSERT_TRUE(save_roots(roots_file(), {a}).ok());
    ::chmod(roots_file().c_str(), 0640);
    // The old content serves twice: its length sets the size limit below, and the failed save must
    // leave it unchanged.
    const std::string before = read_text(roots_file());
    struct stat first {};
    ASSERT_EQ(::stat(roots_file().c_str(), &first), 0);

    // A write that fails part-way (the file-size limit stands in for a full disk) keeps the old file.
    RootList big;
    // Fifty copies of the path are far longer than the old text plus 10 bytes, so the limit is
    // sure to be hit.
    for (int i = 0; i < 50; ++i) {
        big.push_back(a);
    }
    // By default this signal ends the process when a write passes the limit. Once it is ignored,
    // the write fails with EFBIG instead, which is error 27 on Linux.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = static_cast<rlim_t>(before.size() + 10);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for the whole process, so nothing but the save runs under it; the results
    // are checked after it is lifted.
    const auto failed = save_roots(roots_file(), big);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(failed.error(), "File too large (os error 27)");
    EXPECT_EQ(read_text(roots_file()), before);

    ASSERT_TRUE(save_roots(roots_file(), {a, a}).ok());
    struct stat second {};
    ASSERT_EQ(::stat(roots_file().c_str(), &second), 0);
    // A different inode shows that a new file took the place of the old one, rather than the old
    // one being rewritten. The 0640 set by hand above must carry over to it.
    EXPECT_NE(first.st_ino, second.st_ino);
    EXPECT_EQ(second.st_mode & 07777, 0640u);
    // Nothing but the file itself is left in the folder.
    std::vector<fs::path> files(fs::directory_iterator(roots_file().parent_path()), fs::directory_iterator());
    // This covers the failed save too: its partly written file must be gone as well.
    EXPECT_EQ(files, std::vector<fs::path>{roots_file()});
}

// A save killed before its rename leaves its temporary file; the next save removes it and nothing else.
TEST_F(CodeRoots, TheNextSaveRemovesWhatAnInterruptedSaveLeft) {
    const fs::path a = make_dir("a"), b = make_dir("b");
    approve(a);
    const fs::path folder = roots_file().parent_path();
    // The text stops inside the string, as a write cut short would leave it. The .bak file beside
    // it has a similar name but must survive.
    write_text(folder / ".code-roots.json.vv-q8w2e4r6t1y3", "[\n  \"" + a.string());
    write_text(folder / "code-roots.json.bak", "[]");
    approve(b);
    std::vector<fs::path> files{fs::directory_iterator(folder), fs::directory_iterator()};
    // Directory iteration gives no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<fs::path>{folder / "code-roots.json", folder / "code-roots.json.bak"}));
    // The list continues from the real file: a is still there, and the leftover has added nothing.
    EXPECT_EQ(load_roots(roots_file()), (RootList{a, b}));
}

} // namespace
