/*
 * Gives a test its own folder on disk, created in the constructor and deleted with its contents in
 * the destructor. The write member goes through write_text, which throws on failure, whereas
 * read_text reports none.
 */
#include "support/temp_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace vv::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern must be writable and afterwards
    // holds the real name.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    m_path = fs::canonical(pattern);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the folder's own permissions away to provoke a failure.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The error_code overloads keep a failed clean-up from throwing out of the destructor, which
    // would terminate the test program.
    fs::remove_all(m_path, ignored);
}

void TempFolder::write(const fs::path& name, std::string_view bytes) const {
    // Parent folders are not created: "a/b.txt" needs "a" to exist already.
    write_text(m_path / name, bytes);
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed, so the check follows the flush; it also catches a
    // failed open.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace vv::testing
