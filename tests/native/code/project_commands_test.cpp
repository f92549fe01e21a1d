// Picking, forgetting and asking about project folders.

#include "code/code_commands.hpp"
#include "code/code_roots.hpp"
#include "code/confinement.hpp"
#include "code_fixture.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace vv::code;
using vv::code::testing::CodeFixture;
using vv::code::testing::read_text;
using vv::code::testing::write_text;
namespace fs = std::filesystem;

using DialogAnswer = vv::Result<std::optional<fs::path>>;

// Adds a scripted folder dialog to the shared fixture, so a test can check both the command's
// answer and whether the dialog opened at all.
class ProjectCommands : public CodeFixture {
protected:
    // Picks through a dialog that answers `answer` and remembers what it was asked.
    vv::Result<vv::json> pick(const DialogAnswer& answer, const std::string& window = "main",
                              const std::optional<std::string>& suggested = std::nullopt) {
        // The callback holds references to `answer` and this fixture, which is enough because the
        // command has returned its result before `pick` ends.
        return code_pick_project(state, window, suggested, [&](const FolderDialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    static DialogAnswer chosen(const fs::path& folder) { return std::optional<fs::path>(folder); }

    // Throws while the guard is held, so the lock is released by stack unwinding and the roots are
    // marked as corrupted. The exception is caught here because only that mark is wanted.
    void poison() {
        try {
            auto guard = state.roots.lock();
            throw std::runtime_error("interrupted");
        } catch (const std::runtime_error&) {
        }
    }

    std::vector<FolderDialogRequest> asked;
};

// The dialog answers with a symbolic link, but the answer, the approval and the saved list all
// carry the folder it points to. Later comparisons work on components, so storing the link's own
// spelling would not match the real path.
TEST_F(ProjectCommands, PickApprovesTheCanonicalFolder) {
    const fs::path proj = make_dir("proj");
    fs::create_directory_symlink(proj, tmp / "link");
    const auto answer = pick(chosen(tmp / "link"), "main", (tmp / "home").string());
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, vv::json(proj.string()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Escolhe a pasta do projeto");
    EXPECT_EQ(asked[0].parent_label, "main");
    EXPECT_EQ(asked[0].start_folder, tmp / "home");
    EXPECT_EQ(code_project_approved(state, proj.string()).value(), vv::json(true));
    EXPECT_EQ(load_roots(roots_file()), RootList{proj});
}

TEST_F(ProjectCommands, PickRefusals) {
    const fs::path proj = make_dir("proj");
    write_text(tmp / "file", "x");
    struct Case {
        const char* name;
        std::string window;
        DialogAnswer dialog;
        std::string error;
        bool dialog_opens;
    };
    // The two window rows expect no dialog: the label is checked first, and exactly, so "Main" is
    // refused too. The other rows fail on the dialog's answer. "/tmp/.." shows that the root check
    // works on the resolved path, not on the text.
    const Case cases[] = {
        {"task window", "work-1", chosen(proj), kMainWindowOnlyText, false},
        {"label case counts", "Main", chosen(proj), kMainWindowOnlyText, false},
        {"dialog error", "main", vv::error("not a local path"), "not a local path", true},
        {"missing folder", "main", chosen(tmp / "gone"), "No such file or directory (os error 2)", true},
        {"a file", "main", chosen(tmp / "file"), kPickFolderText, true},
        {"the file-system root", "main", chosen("/"), kPickRootText, true},
        {"the root by another spelling", "main", chosen("/tmp/.."), kPickRootText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const auto answer = pick(c.dialog, c.window);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), c.error);
        EXPECT_EQ(asked.size(), c.dialog_opens ? 1u : 0u);
    }
    // None of the refusals may leave a saved list behind.
    EXPECT_FALSE(fs::exists(roots_file()));
}

// An empty optional means the user closed the dialog. That is a success with a null value, not an
// error, so the page can tell it from a refusal.
TEST_F(ProjectCommands, CancelAnswersNullAndChangesNothing) {
    const auto answer = pick(std::optional<fs::path>());
    ASSERT_TRUE(answer.ok());
    EXPECT_TRUE(answer->is_null());
    EXPECT_FALSE(fs::exists(roots_file()));
}

TEST_F(ProjectCommands, OnlyAnExistingFolderIsOfferedAsStart) {
    write_text(tmp / "file", "x");
    // The last entry needs an explicit length, as a plain literal would end at the NUL. Cut off
    // there, the text would name `tmp`, which exists, and would wrongly be offered as the start
    // folder.
    const std::string suggestions[] = {(tmp / "file").string(), (tmp / "gone").string(), "",
                                       tmp.string() + std::string("\0/x", 3)};
    for (const auto& suggested : suggestions) {
        SCOPED_TRACE(suggested);
        asked.clear();
        (void)pick(std::optional<fs::path>(), "main", suggested);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(asked[0].start_folder.has_value());
    }
}

TEST_F(ProjectCommands, ASaveFailureAfterPickOnlyGoesToStandardError) {
    const fs::path proj = make_dir("proj");
    // Writing to a path that is a folder fails with error 21 on Linux, which gives a save failure
    // without touching permissions.
    fs::create_directories(roots_file()); // a folder where the file belongs
    ::testing::internal::CaptureStderr();
    const auto answer = pick(chosen(proj));
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(err, std::string(kSaveFailedPrefix) + "Is a directory (os error 21)\n");
    // The approval holds in memory for this run although nothing could be saved.
    EXPECT_EQ(code_project_approved(state, proj.string()).value(), vv::json(true));
}

TEST_F(ProjectCommands, ForgetRemovesOnlyEqualEntriesAndWritesOnlyOnChange) {
    const fs::path a = make_dir("a"), b = make_dir("b");
    make_dir("a/sub");
    approve(a);
    approve(b);

    // None of the three is an entry of its own: one lies inside `a`, one was never approved, and
    // one is the parent of both entries. Removing the file before each call makes a rewrite
    // visible, since an unchanged list must not bring it back.
    for (const fs::path& untouched : {a / "sub", tmp / "c", tmp}) {
        SCOPED_TRACE(untouched);
        fs::remove(roots_file());
        ASSERT_TRUE(code_forget_project(state, untouched.string())->is_null());
        EXPECT_FALSE(fs::exists(roots_file())); // not rewritten
    }
    // `a/sub` is approved because it lies inside `a`. Forgetting it therefore cannot withdraw the
    // approval, which belongs to the parent entry.
    EXPECT_TRUE(code_project_approved(state, (a / "sub").string())->get<bool>());

    // The link resolves to `a`, so forgetting it removes the entry for `a` and leaves `b` in the
    // saved list.
    fs::create_directory_symlink(a, tmp / "link_a");
    ASSERT_TRUE(code_forget_project(state, (tmp / "link_a").string())->is_null());
    EXPECT_EQ(load_roots(roots_file()), RootList{b});
    EXPECT_FALSE(code_project_approved(state, a.string())->get<bool>());
}

TEST_F(ProjectCommands, ForgettingAFolderThatIsGoneUsesTheTextAsGiven) {
    const fs::path a = make_dir("a"), b = make_dir("b");
    approve(a);
    approve(b);
    // A missing folder can no longer be resolved, so the comparison falls back to the given text.
    // Without that, the entry of a deleted project could not be removed.
    fs::remove(a);
    ASSERT_TRUE(code_forget_project(state, a.string())->is_null());
    EXPECT_EQ(read_text(roots_file()), "[\n  \"" + b.string() + "\"\n]");
    // A NUL never shortens the text to an approved folder.
    ASSERT_TRUE(code_forget_project(state, b.string() + std::string("\0x", 2))->is_null());
    EXPECT_TRUE(code_project_approved(state, b.string())->get<bool>());
}

TEST_F(ProjectCommands, ForgetReportsASaveFailureButForgetsForThisRun) {
    const fs::path a = make_dir("a");
    approve(a);
    // The name has to be free first: create_directories reports an error when a regular file
    // already holds it.
    fs::remove(roots_file());
    fs::create_directories(roots_file());
    // Unlike a pick, forgetting reports the failed save to its caller, because the old entry could
    // still be on disk and return in a later run. The entry in memory is gone either way.
    EXPECT_EQ(code_forget_project(state, a.string()).error(), "Is a directory (os error 21)");
    EXPECT_FALSE(code_project_approved(state, a.string())->get<bool>());
}

TEST_F(ProjectCommands, PoisonedOrUnnamedStateRefusesEveryChange) {
    const fs::path a = make_dir("a");
    approve(a);
    {
        // With both variables unset there is no data folder to name, so changes are refused, and
        // the approval query answers false even for an approved folder. The inner block ends these
        // settings before the poisoned state is tested; otherwise "unknown path" would hide the
        // other error.
        vv::code::testing::ScopedEnv no_home("HOME", std::nullopt);
        vv::code::testing::ScopedEnv no_data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(pick(chosen(a)).error(), "unknown path");
        EXPECT_EQ(code_forget_project(state, a.string()).error(), "unknown path");
        EXPECT_EQ(code_project_approved(state, a.string()).value(), vv::json(false));
    }
    poison();
    EXPECT_EQ(pick(chosen(a)).error(), kCorruptedStateText);
    EXPECT_EQ(code_forget_project(state, a.string()).error(), kCorruptedStateText);
    // Unlike the two changing commands, the query turns a poisoned state into a plain false.
    EXPECT_EQ(code_project_approved(state, a.string()).value(), vv::json(false));
}

TEST_F(ProjectCommands, ProjectApprovedNeverFails) {
    const fs::path a = make_dir("a");
    approve(a);
    // An empty text, a missing folder and the parent of an approved folder all answer false
    // without an error. The parent matters most: approval reaches down into subfolders, never up.
    for (const std::string& root : {std::string(), (tmp / "gone").string(), tmp.string()}) {
        SCOPED_TRACE(root);
        const auto answer = code_project_approved(state, root);
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(*answer, vv::json(false));
    }
}

} // namespace
