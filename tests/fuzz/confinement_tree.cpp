/*
 * Builds a small tree of folders, files and symbolic links in a fresh temporary folder, and
 * renders such a tree as text. build_confinement_tree makes the folders first, because the files
 * and links are placed in them. tree_listing lets list_into walk down recursively, gathering one
 * line per entry in a single vector, so that two listings can be compared as plain strings.
 * Removing the tree is left to the caller.
 */
#include "confinement_tree.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace vv::fuzz {
namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // One check is enough for the open as well: writing to a stream that failed to open leaves it
    // failed.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

ConfinementTree build_confinement_tree() {
    std::string pattern = (fs::temp_directory_path() / "vv-fuzz-tree-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    // The temporary directory may itself be reached through a link. The oracle compares realpath
    // results with the root by name, so a root that is not canonical would make good answers look
    // outside.
    const fs::path base = fs::canonical(pattern);
    const fs::path proj = base / "proj";

    for (const char* dir : {"proj/src/deep/x", "proj2", "outside"}) {
        fs::create_directories(base / dir);
    }
    write_file(proj / "file.txt", "x");
    write_file(proj / "src" / "a.txt", "a");
    write_file(base / "proj2" / "x.txt", "x");
    write_file(base / "outside" / "secret.txt", "s");

    struct Link {
        const char* name; // below base
        // Stored in the link as written. A relative target counts from the folder that holds the
        // link, so "../../outside" in proj/src leads to base/outside.
        std::string target;
    };
    const Link links[] = {
        // Inside, also by way of outside or of other links.
        {"proj/in_link", "src"},
        {"proj/in_abs", (proj / "src" / "deep").string()},
        {"proj/chain", "in_link"},
        {"proj/self", "."},
        {"proj/round", "../proj/src"},
        {"proj/file_link", "file.txt"},
        // Outside as the first, a middle and the last name of a path.
        {"proj/out_first", "../outside"},
        {"proj/src/out_mid", "../../outside"},
        {"proj/src/deep/out_last", "../../../outside/secret.txt"},
        {"proj/out_abs", (base / "outside").string()},
        {"proj/out_file", "../outside/secret.txt"},
        {"proj/up", ".."},
        {"proj/root_link", "/"},
        {"proj/sib", "../proj2"},
        // Dangling: the target is missing outside, inside, or only below an existing folder.
        {"proj/dangling", "../outside/missing"},
        {"proj/dangling_in", "missing_inside"},
        {"proj/src/dangling_mid", "../../proj2/new"},
        {"proj/dangling_deep", "src/none/deeper"},
        // Loops.
        {"proj/loop", "loop"},
        {"proj/loop_a", "loop_b"},
        {"proj/loop_b", "loop_a"},
        // Outside pointing back in, and the project under another name.
        {"outside/back", "../proj/src"},
        {"alias", "proj"},
    };
    for (const Link& link : links) {
        // The target need not exist when the link is made, which is what allows the dangling links
        // and loops, in any order.
        fs::create_symlink(link.target, base / link.name);
    }
    return {base, proj, proj / "src"};
}

namespace {

// Looks at every entry without following links: the tree holds loops.
void list_into(const fs::path& base, const fs::path& folder, std::vector<std::string>& lines) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        // Relative to base, so a line reads "proj/file.txt file 1" wherever the tree was built.
        std::string line = entry.path().lexically_relative(base).string();
        if (fs::is_symlink(status)) {
            lines.push_back(line + " -> " + fs::read_symlink(entry.path()).string());
        } else if (fs::is_directory(status)) {
            lines.push_back(line + " dir");
            list_into(base, entry.path(), lines);
        } else {
            lines.push_back(line + " file " + std::to_string(fs::file_size(entry.path())));
        }
    }
}

} // namespace

std::string tree_listing(const fs::path& base) {
    std::vector<std::string> lines;
    list_into(base, base, lines);
    // Directory iteration has no fixed order; without the sort, two listings of an unchanged tree
    // could differ.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) {
        out += line + '\n';
    }
    return out;
}

} // namespace vv::fuzz
