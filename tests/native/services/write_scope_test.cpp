/*
 * Checks which paths admit_write_path lets through and what write_admitted does with them, on a
 * real folder tree built afresh for each test. A path passes either by lying below the downloads
 * folder once links are resolved, or by a grant that is used up on admission. Admission comes
 * first and yields the value that the write needs. It does not promise that the write will
 * succeed, so the last test checks the two steps separately.
 */
#include "framework/write_scope.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using vv::testing::read_text;
using vv::testing::TempFolder;
using vv::testing::write_text;

// Downloads with a folder inside, and places outside it reachable by links.
class WriteScopeTest : public ::testing::Test {
protected:
    WriteScopeTest() {
        downloads = temp.path() / "home" / "Downloads";
        outside = temp.path() / "home" / "outside";
        fs::create_directories(downloads / "relatorios" / "2025");
        fs::create_directories(outside);
        // Its name begins with the full name of the allowed folder, so a comparison of plain text
        // prefixes would wrongly let it in.
        fs::create_directories(temp.path() / "home" / "Downloads2");
        fs::create_symlink(outside, downloads / "atalho");
        fs::create_symlink(outside / "alvo.txt", downloads / "ligacao.txt");
        // The target is never created, which leaves a dangling link: it must be refused although
        // there is nothing to resolve it to.
        fs::create_symlink(outside / "nada", downloads / "pendente");
        // Known text behind the link, so that a write which followed it would show.
        write_text(outside / "alvo.txt", "intacto");
    }

    // Passes the fixture's own grants, so a grant made in a test stays until an admission uses it
    // up.
    vv::Result<vv::fw::AdmittedPath> admit(const std::string& path) {
        return vv::fw::admit_write_path(path, {downloads}, grants);
    }

    TempFolder temp;
    fs::path downloads;
    fs::path outside;
    vv::fw::WriteGrants grants;
};

TEST_F(WriteScopeTest, OnlyBelowTheDownloadsFolder) {
    const std::string d = downloads.string();
    struct Case {
        std::string path;
        bool admitted;
    };
    // The folder itself does not count as being below it, so a path such as relatorios/.. that
    // folds back to it is refused. The last row passes a length of 4 to keep the NUL byte in the
    // path; without it the text would stop at "/a".
    const std::vector<Case> cases = {
        {d + "/conversa.md", true},
        {d + "/relatorios/2025/atividade.json", true},
        {d + "/./relatorios/x.json", true},
        {d + "//relatorios//x.json", true},
        // Folders that do not exist yet lie inside all the same (the write then fails).
        {d + "/novo/x.json", true},
        {d + "/../outside/x.txt", false},
        {d + "/relatorios/../../outside/x.txt", false},
        {d + "/relatorios/..", false},
        {d, false},
        {d + "/", false},
        {temp.path().string() + "/home/Downloads2/x.txt", false},
        {outside.string() + "/x.txt", false},
        {"/etc/passwd", false},
        {"/tmp/x", false},
        {"relative.txt", false},
        {"", false},
        {d + "/atalho/x.txt", false},
        {d + "/ligacao.txt", false},
        {d + "/pendente/x.txt", false},
        {d + "/pendente", false},
        {d + std::string("/a\0b", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto admitted = admit(c.path);
        EXPECT_EQ(admitted.ok(), c.admitted);
        if (!admitted) {
            // The message repeats the path as the caller wrote it, not a normalised form.
            EXPECT_EQ(admitted.error(), "forbidden path: " + c.path);
        }
    }
}

TEST_F(WriteScopeTest, TheDownloadsFolderItselfMayBeALink) {
    const fs::path real = temp.path() / "real-downloads";
    fs::create_directories(real);
    const fs::path link = temp.path() / "linked-downloads";
    fs::create_symlink(real, link);
    // The link is passed as the allowed root, so both root and path must be resolved before they
    // are compared.
    auto admitted = vv::fw::admit_write_path((link / "x.txt").string(), {link}, grants);
    ASSERT_TRUE(admitted) << admitted.error();
    // The admitted folder is the link's target, not the link.
    EXPECT_EQ(admitted->folder, real);
}

TEST_F(WriteScopeTest, ASavedPathIsAdmittedOnceWhereverItIs) {
    const fs::path chosen = outside / "exportado.json";
    EXPECT_FALSE(admit(chosen.string()));
    grants.grant(chosen);
    auto first = admit(chosen.string());
    ASSERT_TRUE(first) << first.error();
    // The first admission consumed the grant, so the same path is refused again.
    EXPECT_FALSE(admit(chosen.string()));
    // The grant is for that path only, not its folder or a link in its place.
    grants.grant(outside / "b.json");
    EXPECT_FALSE(admit((outside / "c.json").string()));
    grants.grant(downloads / "ligacao.txt");
    EXPECT_FALSE(admit((downloads / "ligacao.txt").string()));
}

TEST_F(WriteScopeTest, WritesReplaceWholeFilesAndKeepTheirMode) {
    auto admitted = admit((downloads / "relatorios" / "a.json").string());
    ASSERT_TRUE(admitted);
    ASSERT_TRUE(vv::fw::write_admitted(*admitted, {'{', '}'}));
    EXPECT_EQ(read_text(downloads / "relatorios" / "a.json"), "{}");
    ::chmod((downloads / "relatorios" / "a.json").c_str(), 0640);
    // The same admitted value serves a second write, which now finds an existing file with mode
    // 0640.
    ASSERT_TRUE(vv::fw::write_admitted(*admitted, {'[', ']', '\n'}));
    EXPECT_EQ(read_text(downloads / "relatorios" / "a.json"), "[]\n");
    // Replacing the content must carry the mode over. The entry count that follows is 2 because
    // the folder holds a.json and the 2025 folder.
    EXPECT_EQ(fs::status(downloads / "relatorios" / "a.json").permissions(), fs::perms(0640));
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads / "relatorios"), fs::directory_iterator()), 2);

    // A missing parent folder passes admission; the write then fails and must not create it.
    auto missing_folder = admit((downloads / "novo" / "x.json").string());
    ASSERT_TRUE(missing_folder);
    auto failed = vv::fw::write_admitted(*missing_folder, {'x'});
    ASSERT_FALSE(failed);
    EXPECT_FALSE(fs::exists(downloads / "novo"));
    // An existing folder is admitted by its location too, but writing to it has to fail and leave
    // it in place.
    auto folder = admit((downloads / "relatorios" / "2025").string());
    ASSERT_TRUE(folder);
    EXPECT_FALSE(vv::fw::write_admitted(*folder, {'x'}));
    EXPECT_TRUE(fs::is_directory(downloads / "relatorios" / "2025"));
    EXPECT_EQ(read_text(outside / "alvo.txt"), "intacto");
}

} // namespace
