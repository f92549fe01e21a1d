// Pure path rules: comparison by components, the display form, and the kept tail of an output stream.

#include "code/confinement.hpp"
#include "code/output_tail.hpp"
#include "code/path_components.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vv::code;

// A folder counts as inside itself, so rows with `same` true also have `inside` true. "/a/bc"
// against "/a/b" shows why text won't do: the shorter text is a prefix, but the component "bc" is
// not "b", so both answers are false.
TEST(PathComparison, ComparesComponentsNotText) {
    struct Case {
        const char* path;
        const char* folder;
        bool same;
        bool inside;
    };
    const Case cases[] = {
        {"/a/b", "/a/b", true, true},
        {"/a/b/", "/a/b", true, true},
        {"/a//b", "/a/b", true, true},
        {"/a/./b", "/a/b", true, true},
        {"/a/b/c", "/a/b", false, true},
        {"/a/bc", "/a/b", false, false},
        {"/a/b", "/a/bc", false, false},
        {"/a", "/a/b", false, false},
        {"/a/b", "/", false, true},
        {"/A/b", "/a/b", false, false},
        {"/a/../b", "/a", false, true}, // ".." is a name here: the caller
                                        // resolves it first
        {"a/b", "/a/b", false, false},
        {"./a", "a", false, false},
        {"a/./b", "a/b", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " vs " + c.folder);
        EXPECT_EQ(same_path(c.path, c.folder), c.same);
        EXPECT_EQ(lies_inside(c.path, c.folder), c.inside);
    }
}

// Repeated and trailing slashes add no components, and the root is a component of its own. A
// leading "." is kept, which is why "./a" and "a" differ in the comparison above, while "a/./b"
// equals "a/b".
TEST(PathComparison, SplitsRootAndNames) {
    EXPECT_EQ(path_components("/"), (std::vector<std::string_view>{"/"}));
    EXPECT_EQ(path_components("//x///y/"), (std::vector<std::string_view>{"/", "x", "y"}));
    EXPECT_EQ(path_components("./x/../y"), (std::vector<std::string_view>{".", "x", "..", "y"}));
    EXPECT_TRUE(path_components("").empty());
}

TEST(StripVerbatimPrefix, DropsOnlyTheDriveAndShareForms) {
    // Volume names and the cut-off prefix come back unchanged, because only drive and UNC forms
    // have a plain spelling. In the last row the lone byte E9 is not valid UTF-8 and becomes
    // U+FFFD, the bytes EF BF BD.
    const std::pair<std::string, std::string> cases[] = {
        {"\\\\?\\C:\\", "C:\\"},
        {"\\\\?\\C:\\x", "C:\\x"},
        {"\\\\?\\UNC\\srv\\share", "\\\\srv\\share"},
        {"\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"C:\\x", "C:\\x"},
        {"\\\\?\\Volume{1}\\x", "\\\\?\\Volume{1}\\x"},
        {"\\\\?", "\\\\?"},
        {"/home/u/proj", "/home/u/proj"},
        {"/home/u/caf\xE9", "/home/u/caf\xEF\xBF\xBD"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(strip_verbatim_prefix(in), out);
    }
}

TEST(OutputTail, KeepsTheLastBytesWhateverTheWriteSizes) {
    std::string all;
    for (int i = 0; i < 3000; ++i) {
        all += std::to_string(i) + ",";
    }
    // The text is 13890 bytes long, so a chunk of 5000 arrives as 5000, 5000 and 3890, each far
    // over the limit. The sizes 99, 100 and 101 sit on both sides of it.
    for (std::size_t chunk : {1u, 7u, 99u, 100u, 101u, 5000u}) {
        SCOPED_TRACE(chunk);
        OutputTail tail(100);
        for (std::size_t i = 0; i < all.size(); i += chunk) {
            tail.append(std::string_view(all).substr(i, chunk));
            // The limit must hold after each append, not only at the end.
            ASSERT_LE(tail.size(), 100u);
        }
        EXPECT_EQ(tail.contents(), all.substr(all.size() - 100));
    }
    // Below the limit nothing is dropped, and an empty append changes nothing.
    OutputTail small(100);
    small.append("abc");
    small.append("");
    EXPECT_EQ(small.contents(), "abc");
}

} // namespace
