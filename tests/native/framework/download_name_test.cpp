/*
 * A suggested download name is reduced to a plain file name, and a free path is then chosen for it
 * in a folder. The first test feeds hostile or odd names as text; the second uses real files,
 * because the choice depends on what already exists.
 */
#include "framework/download_name.hpp"
#include "support/temp_folder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(DownloadName, ReducedToAPlainFileName) {
    struct Case {
        std::string suggested;
        std::string name;
    };
    // Leading dots, control characters and both kinds of slash go, and a name with nothing left
    // becomes "download". The long name of 305 bytes is cut to 195 + 5 = 200, keeping ".json".
    // Some literals are split so that the following "b" is not read as another hex digit.
    const std::vector<Case> cases = {
        {"relatório.pdf", "relatório.pdf"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"a\\b\\c.txt", "c.txt"},
        {".hidden", "hidden"},
        {"...", "download"},
        {"", "download"},
        {"   ", "download"},
        {"na\x01me\x7f.txt", "name.txt"},
        {"line\nbreak.txt", "linebreak.txt"},
        {"bad\xff"
         "byte.txt",
         "bad\xEF\xBF\xBD"
         "byte.txt"},
        {"trailing. ", "trailing"},
        {std::string(300, 'a') + ".json", std::string(195, 'a') + ".json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::clean_download_name(c.suggested), c.name) << c.suggested;
    }
}

TEST(DownloadName, NeverOverwritesAnExistingFile) {
    namespace fs = std::filesystem;
    const vv::testing::TempFolder folder("vv-downloads");
    const fs::path& dir = folder.path();
    EXPECT_EQ(vv::fw::unique_download_path(dir, "nota.txt"), dir / "nota.txt");
    std::ofstream(dir / "nota.txt") << "x";
    std::ofstream(dir / "nota (1).txt") << "x";
    // With the plain name and "(1)" both taken, the counter moves on to 2 and goes before the
    // extension.
    EXPECT_EQ(vv::fw::unique_download_path(dir, "nota.txt"), dir / "nota (2).txt");
    // A dangling link counts as taken too.
    fs::create_symlink(dir / "nowhere", dir / "link.txt");
    EXPECT_EQ(vv::fw::unique_download_path(dir, "link.txt"), dir / "link (1).txt");
}

} // namespace
