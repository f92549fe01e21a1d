// The approved-folder check and the confinement of page paths, against a real folder tree with links.

#include "code/confinement.hpp"
#include "code_fixture.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace vv::code;
using vv::code::testing::CodeFixture;
using vv::code::testing::write_text;
namespace fs = std::filesystem;

// tmp/proj is approved; tmp/proj2 shares its name as a prefix; tmp/outside is what an escape would reach.
class Confinement : public CodeFixture {
protected:
    // Relative link targets are read from the folder that holds the link: in_link leads to
    // proj/src and stays inside, while out_link leads from proj up to tmp/outside. The link named
    // loop points to itself, and alias reaches the project from beside it.
    Confinement() {
        proj = make_dir("proj");
        make_dir("proj/src");
        make_dir("proj/sub/deep");
        make_dir("proj2");
        make_dir("outside");
        write_text(proj / "file.txt", "x");
        write_text(tmp / "outside" / "secret.txt", "s");
        fs::create_directory_symlink("src", proj / "in_link");
        fs::create_directory_symlink("../outside", proj / "out_link");
        fs::create_symlink("../outside/secret.txt", proj / "out_file_link");
        fs::create_symlink("../outside/missing", proj / "dangling");
        fs::create_symlink("../proj2/new", proj / "sub" / "dangling_mid");
        fs::create_symlink("loop", proj / "loop");
        fs::create_directory_symlink("proj", tmp / "alias");
    }
    void SetUp() override { approve(proj); }

    fs::path proj;
};

// The final place decides, not the way to it: "../proj/src" leaves the project and comes back, so
// it is accepted, while "a/../../x" ends in tmp and is refused. A refusal quotes the path as it
// was asked, without resolving it, so the message does not show where a link leads.
TEST_F(Confinement, ResolveKeepsEveryPathInsideTheProject) {
    const std::string outside = kOutsideProjectPrefix;
    struct Case {
        std::string path;
        std::string expected; // a path relative to proj ("=" for proj itself), or the error text
        bool ok;
    };
    // "../proj2" guards against comparing paths as text, where proj would be a prefix of proj2. A
    // backslash and a tilde are ordinary characters in a name here. Names that do not exist yet
    // are accepted, since a write may create them, but not below a link that leads out or leads
    // nowhere. The last three cases pass on the system's own errors, the 300-byte name being over
    // the limit of 255.
    const Case cases[] = {
        {"", "=", true},
        {".", "=", true},
        {"src", "src", true},
        {"src/new/file.txt", "src/new/file.txt", true},
        {"src/../file.txt", "file.txt", true},
        {"./src//./x", "src/x", true},
        {"in_link/x", "src/x", true},
        {"../proj/src", "src", true},
        {"back\\slash", "back\\slash", true},
        {"~/x", "~/x", true},
        {"../x", outside + "../x", false},
        {"a/../../x", outside + "a/../../x", false},
        {"src/../../proj2/x", outside + "src/../../proj2/x", false},
        {"../proj2", outside + "../proj2", false},
        {"../../../../../../../../etc/passwd", outside + "../../../../../../../../etc/passwd", false},
        {"/etc/passwd", outside + "/etc/passwd", false},
        {"//etc", outside + "//etc", false},
        {"out_link", outside + "out_link", false},
        {"out_link/secret.txt", outside + "out_link/secret.txt", false},
        {"out_link/new.txt", outside + "out_link/new.txt", false},
        {"out_file_link", outside + "out_file_link", false},
        {"dangling", outside + "dangling", false},
        {"dangling/below/x", outside + "dangling/below/x", false},
        {"sub/dangling_mid/x", outside + "sub/dangling_mid/x", false},
        {std::string("a\0/../../etc", 11), kInvalidPathText, false},
        {std::string("\0", 1), kInvalidPathText, false},
        {"loop/x", "Too many levels of symbolic links (os error 40)", false},
        {"file.txt/x", "Not a directory (os error 20)", false},
        {std::string(300, 'n'), "File name too long (os error 36)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto answer = resolve_in_project(proj, c.path);
        // Stops the test on a mismatch, because the lines below read the path or the error
        // according to this flag.
        ASSERT_EQ(answer.ok(), c.ok) << (answer.ok() ? answer->string() : answer.error());
        if (c.ok) {
            // proj itself needs its own mark, as joining proj with an empty path would add a
            // trailing slash and compare unequal.
            EXPECT_EQ(*answer, c.expected == "=" ? proj : proj / c.expected);
        } else {
            EXPECT_EQ(answer.error(), c.expected);
        }
    }
}

// Missing names after a path of `start` bytes that bring it to `bytes` bytes: "/m...", at most 200 per name.
std::string missing_names(std::size_t start, std::size_t bytes) {
    // The caller must pass bytes at least 2 above start, as the subtraction is unsigned and would
    // wrap around. Each round adds a slash and 100 letters, and the last name takes up the
    // remainder exactly. From 10 to 400 bytes: two rounds reach 212, and the rest is a slash and
    // 187 letters, 390 bytes in all. Every name stays under NAME_MAX, so only the total length is
    // put to the test.
    std::string path;
    for (; bytes - start > 201; start += 101) {
        path += "/" + std::string(100, 'm');
    }
    return path + "/" + std::string(bytes - start - 1, 'm');
}

// What the system would refuse as too long is refused with its own text before the disk is looked at; what
// counts is the path after "." and "..", one byte below PATH_MAX with its NUL still fits.
TEST_F(Confinement, ResolveRefusesPathsTooLongForTheSystem) {
    const std::string too_long = "File name too long (os error 36)";
    // A chain of 100 existing folders, 199 bytes long, so that the length is also tested where
    // part of the path is on the disk and part is not.
    std::string chain = "d";
    for (int i = 1; i < 100; ++i) {
        chain += "/d";
    }
    fs::create_directories(proj / chain / "d");
    // The target is one level up, still inside the project, but does not exist. The last case
    // expects it to be refused as outside: a link that leads nowhere is not followed, wherever it
    // points.
    fs::create_symlink("../gone", proj / chain / "dl");
    const std::size_t root = proj.string().size();
    const std::size_t fits = PATH_MAX - 1;
    // The bytes already used are those of proj, one slash and the chain. In the same way, the
    // constant 4 in the cases below stands for the slash and the three letters of "new", or for
    // two slashes and "dl".
    const std::string chain_fits = chain + missing_names(root + 1 + chain.size(), fits);
    struct Case {
        const char* label;
        std::string path;
        std::string error; // empty: answered as proj/path
    };
    // The limits are met exactly and then passed by one byte. The name over NAME_MAX followed by
    // ".." is accepted because it is gone from the result. In the last case the path fits, so the
    // refusal comes from the link and not from the length.
    const Case cases[] = {
        {"a missing name of NAME_MAX", "new/" + std::string(NAME_MAX, 'n'), ""},
        {"a missing name over NAME_MAX", "new/" + std::string(NAME_MAX + 1, 'n'), too_long},
        {"a name over NAME_MAX in an existing folder", "src/" + std::string(NAME_MAX + 1, 'n'), too_long},
        {"a name over NAME_MAX taken off by ..", std::string(NAME_MAX + 1, 'n') + "/../src", ""},
        {"missing names up to PATH_MAX", "new" + missing_names(root + 4, fits), ""},
        {"missing names past PATH_MAX", "new" + missing_names(root + 4, fits + 1), too_long},
        {"an existing chain and missing names up to PATH_MAX", chain_fits, ""},
        {"an existing chain and missing names past PATH_MAX", chain_fits + "x", too_long},
        {"a dangling link deep in a long path", chain + "/dl" + missing_names(root + 4 + chain.size(), fits),
         std::string(kOutsideProjectPrefix) + chain + "/dl" + missing_names(root + 4 + chain.size(), fits)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto answer = resolve_in_project(proj, c.path);
        if (c.error.empty()) {
            ASSERT_TRUE(answer.ok()) << answer.error();
            // Normalising matters only for the case with "..", which is expected to come out as
            // plain proj/src.
            EXPECT_EQ(*answer, proj / fs::path(c.path).lexically_normal());
        } else {
            // Prints just the length, since the path itself can run to thousands of bytes.
            ASSERT_FALSE(answer.ok()) << answer->string().size();
            EXPECT_EQ(answer.error(), c.error);
        }
    }
}

// A text far longer than the system takes is fine when "." and ".." bring it back inside.
TEST_F(Confinement, ResolveMeasuresThePathAfterDotsAreApplied) {
    // Five million bytes of pairs that cancel each other out, although no folder x exists. The
    // system would refuse this text for its length, so it cannot be handed over before the dots
    // are applied.
    std::string path;
    for (int i = 0; i < 1'000'000; ++i) {
        path += "x/../";
    }
    EXPECT_EQ(*resolve_in_project(proj, path + "./src/new"), proj / "src" / "new");
}

TEST_F(Confinement, ResolveAcceptsAbsolutePathsInsideTheRoot) {
    EXPECT_EQ(*resolve_in_project(proj, proj.string() + "/src/a.txt"), proj / "src" / "a.txt");
    // The text of this path does not begin with proj, since it goes through a link that lies
    // outside the project. It is accepted because the link is resolved before the comparison.
    EXPECT_EQ(*resolve_in_project(proj, (tmp / "alias" / "src").string()), proj / "src");
    // The root of a call is the asked folder, not the approved one above it.
    EXPECT_EQ(resolve_in_project(proj / "src", "../file.txt").error(),
              std::string(kOutsideProjectPrefix) + "../file.txt");
}

TEST_F(Confinement, CheckApprovedAcceptsTheFolderAndWhatLiesBelowIt) {
    // The system takes a path of PATH_MAX - 1 bytes, not one more, however it resolves.
    std::string fits = proj.string();
    // Each round adds 7 bytes that lead back to proj and stops at 4085 to 4091 bytes. The 4 bytes
    // added after the loop make at most 4095, so the resize only pads with slashes and cuts
    // nothing off. The result names proj/src in PATH_MAX - 1 bytes.
    while (fits.size() + 11 < PATH_MAX) {
        fits += "/src/..";
    }
    fits += "/src";
    fits.resize(PATH_MAX - 1, '/');
    struct Case {
        std::string folder;
        std::optional<fs::path> canonical;
    };
    // An accepted folder is answered in its resolved form, so in_link comes back as proj/src. The
    // text with a NUL would be the approved folder itself if it were cut there, and must be
    // refused as a whole. The last case is the longest accepted path plus one slash, which names
    // the same folder but no longer fits.
    const Case cases[] = {
        {proj.string(), proj},
        {proj.string() + "/", proj},
        {proj.string() + "/./src/", proj / "src"},
        {proj.string() + "/in_link", proj / "src"},
        {(tmp / "alias").string(), proj},
        {(tmp / "proj2").string(), std::nullopt},
        {tmp.string(), std::nullopt},
        {(proj / "file.txt").string(), std::nullopt},
        {(proj / "out_link").string(), std::nullopt},
        {(proj / "missing").string(), std::nullopt},
        {"", std::nullopt},
        {proj.string() + std::string("\0/x", 3), std::nullopt},
        {"proj", std::nullopt}, // relative to wherever the process runs
        {fits, proj / "src"},
        {fits + "/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto answer = check_approved(state.roots, c.folder);
        if (c.canonical) {
            ASSERT_TRUE(answer.ok()) << answer.error();
            EXPECT_EQ(*answer, *c.canonical);
        } else {
            ASSERT_FALSE(answer.ok());
            // One text for every refusal, so the caller cannot tell a folder that is missing from
            // one that exists but is not approved.
            EXPECT_EQ(answer.error(), kNoAccessText);
        }
    }
}

// An approval is checked against the disk at each call. Having been accepted once does not help a
// folder that has since changed.
TEST_F(Confinement, ApprovedFolderReplacedByALinkOrDeletedIsRefused) {
    const fs::path moved = make_dir("moved");
    const fs::path gone = make_dir("gone");
    approve(moved);
    approve(gone);
    // Shows that the approval worked, so the refusals below can only come from the changes made in
    // between.
    ASSERT_TRUE(check_approved(state.roots, moved.string()).ok());

    fs::rename(moved, tmp / "moved_real");
    // The approved name now resolves to tmp/outside, which nobody approved. Comparing just the
    // text of the path would still accept it.
    fs::create_directory_symlink(tmp / "outside", moved);
    fs::remove(gone);
    EXPECT_EQ(check_approved(state.roots, moved.string()).error(), kNoAccessText);
    EXPECT_EQ(check_approved(state.roots, gone.string()).error(), kNoAccessText);
    // Folders that became unusable must not spoil the approval of the others.
    EXPECT_TRUE(check_approved(state.roots, proj.string()).ok());
}

TEST_F(Confinement, PoisonedLockAndUnknownDataFolderAreReported) {
    {
        vv::code::testing::ScopedEnv no_home("HOME", std::nullopt);
        // The XDG rules ignore a relative value, and with HOME gone as well there is nothing left
        // to derive the data folder from. The check then fails even for an approved folder.
        vv::code::testing::ScopedEnv no_data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(check_approved(state.roots, proj.string()).error(), "unknown path");
    }
    // The exception has to pass through the scope while the guard is alive, since it is the
    // guard's destructor during unwinding that marks the lock as poisoned. The check must report
    // that state and not go on with a list that may be half changed.
    try {
        auto guard = state.roots.lock();
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(check_approved(state.roots, proj.string()).error(), kCorruptedStateText);
}

} // namespace
