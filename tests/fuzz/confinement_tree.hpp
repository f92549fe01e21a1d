#pragma once
// A project tree on disk with every way a path can leave its folder: links to outside as the first, a middle
// and the last name of a path, absolute links, dangling links, loops, and a sibling whose name extends the
// project's.

#include <filesystem>
#include <string>

namespace vv::fuzz {

struct ConfinementTree {
    // Canonical; holds proj (the project), proj2 (the sibling), outside and alias (a link to proj).
    std::filesystem::path base;
    std::filesystem::path root;     // base/proj
    std::filesystem::path sub_root; // base/proj/src, a subfolder used as a project root of its own
};

// Builds the tree in a new folder under the temporary directory; throws when it cannot.
ConfinementTree build_confinement_tree();

// Every entry below `base` with its kind and, for links, its target, in a fixed order: equal listings mean
// nothing was created, removed or changed.
std::string tree_listing(const std::filesystem::path& base);

} // namespace vv::fuzz
