// libFuzzer target: any page path against a real tree full of links must be answered inside the project or
// refused with one of the confinement's texts, and must leave the tree as it was.
//
// In an input "@R" stands for the project folder and "@B" for the folder that holds it and its neighbours,
// so that absolute paths into the tree can be found although its place differs from run to run.

#include "code/confinement.hpp"
#include "confinement_oracle.hpp"
#include "confinement_tree.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using vv::fuzz::ConfinementTree;

const ConfinementTree* g_tree = nullptr;
std::string g_listing;

void remove_tree() {
    if (g_tree) {
        std::error_code ec;
        std::filesystem::remove_all(g_tree->base, ec);
    }
}

std::string expand_tokens(const std::uint8_t* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '@' && i + 1 < size && (data[i + 1] == 'R' || data[i + 1] == 'B')) {
            out += (data[i + 1] == 'R' ? g_tree->root : g_tree->base).native();
            ++i;
        } else {
            out += static_cast<char>(data[i]);
        }
    }
    return out;
}

[[noreturn]] void fail(const std::string& path, const std::filesystem::path& root, const std::string& why) {
    std::fprintf(stderr, "\nconfinement broken\n  root: %s\n  path: %s (%zu bytes)\n  %s\n", root.c_str(),
                 path.c_str(), path.size(), why.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ConfinementTree tree = vv::fuzz::build_confinement_tree();
    g_tree = &tree;
    g_listing = vv::fuzz::tree_listing(tree.base);
    std::atexit(remove_tree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = expand_tokens(data, size);
    for (const std::filesystem::path& root : {g_tree->root, g_tree->sub_root}) {
        const auto answer = vv::code::resolve_in_project(root, path);
        if (const std::optional<std::string> why = vv::fuzz::check_answer(root, path, answer)) {
            fail(path, root, *why);
        }
    }
    // Resolving only looks; listing the tree after every few inputs shows that it stays so.
    static unsigned runs = 0;
    if (++runs % 256 == 0 && vv::fuzz::tree_listing(g_tree->base) != g_listing) {
        fail(path, g_tree->root, "the tree changed while resolving");
    }
    return 0;
}
