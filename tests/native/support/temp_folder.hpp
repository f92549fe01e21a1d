#pragma once
// A fresh folder for one test under the system's temporary folder, removed with everything in it; and plain
// whole-file reads and writes for setting up and checking what a test leaves on disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace vv::testing {

class TempFolder {
public:
    // The folder's name starts with `prefix`; its path is canonical, so it compares equal to what realpath
    // answers.
    explicit TempFolder(const std::string& prefix = "vv-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
    // Writes `bytes` as `name` inside the folder.
    void write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

// The file's bytes; empty when it cannot be read.
std::string read_text(const std::filesystem::path& file);
// Replaces the file's bytes (truncating); throws when it cannot be written.
void write_text(const std::filesystem::path& file, std::string_view bytes);

} // namespace vv::testing
