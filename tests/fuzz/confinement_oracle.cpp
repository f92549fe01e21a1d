/*
 * Judges one answer of the path lookup and returns nothing if it holds, else a sentence saying
 * what is wrong. check_answer sends a refusal to check_refusal, which looks only at its text, and
 * an accepted path to check_accepted, which looks at the disk. There the path is split into names,
 * shortened until realpath can resolve it, and then compared with the root. Nothing is remembered
 * between calls, so the tree must still be as it was when the answer was given.
 */
#include "confinement_oracle.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace vv::fuzz {
namespace fs = std::filesystem;

namespace {

constexpr const char* kInvalidPathText = "Caminho inválido.";
constexpr const char* kOutsidePrefix = "caminho fora do projeto: ";

// System failures a walk over existing names can meet: a loop, a file used as a folder, a name or path too
// long, a folder that may not be searched.
constexpr int kWalkErrors[] = {ELOOP, ENOTDIR, ENAMETOOLONG, EACCES};

// Starts after the leading slash and drops empty names, so "/a//b/" gives a and b, and "/" gives
// none. The first character is skipped unseen; check_accepted tests it separately.
std::vector<std::string> names_of(const std::string& absolute) {
    std::vector<std::string> names;
    std::size_t i = 1;
    while (i <= absolute.size()) {
        std::size_t end = absolute.find('/', i);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        if (end > i) {
            names.push_back(absolute.substr(i, end - i));
        }
        i = end + 1;
    }
    return names;
}

std::string join(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += '/' + names[i];
    }
    return out.empty() ? "/" : out;
}

std::optional<std::string> real_path(const std::string& path) {
    // realpath allocates the buffer itself when given null, hence the free. A missing name, a loop
    // and a forbidden folder all come back as nothing.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

std::optional<std::string> check_refusal(const std::string& path, const std::string& text) {
    const bool has_nul = path.find('\0') != std::string::npos;
    if (has_nul || text == kInvalidPathText) {
        return has_nul && text == kInvalidPathText
                   ? std::nullopt
                   : std::optional<std::string>("a NUL in the path and \"" + std::string(kInvalidPathText) +
                                                "\" must go together, got: " + text);
    }
    if (text == kOutsidePrefix + path) {
        return std::nullopt;
    }
    for (int code : kWalkErrors) {
        if (text == std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")") {
            return std::nullopt;
        }
    }
    return "unexpected refusal text: " + text;
}

std::optional<std::string> check_accepted(const fs::path& root, const std::string& answer) {
    const std::vector<std::string> names = names_of(answer);
    // Joining the names again exposes doubled and trailing slashes: "/a//b" comes back as "/a/b"
    // and no longer matches.
    if (answer.empty() || answer.front() != '/' || join(names, names.size()) != answer) {
        return "not a plain absolute path: " + answer;
    }
    for (const std::string& name : names) {
        if (name == "." || name == "..") {
            return "a \".\" or \"..\" is left in " + answer;
        }
    }

    std::size_t existing = names.size();
    std::optional<std::string> canonical;
    while (!(canonical = real_path(join(names, existing)))) {
        --existing; // "/" always resolves
    }
    // A link left in the answer shows up here, because realpath replaces it with its target.
    if (*canonical != join(names, existing)) {
        return "the existing part of " + answer + " is not canonical: it resolves to " + *canonical;
    }
    if (existing < names.size()) {
        struct stat st {};
        const std::string first_missing = join(names, existing + 1);
        // lstat does not follow a last link, so it finds a dangling one that realpath could not
        // resolve. Only ENOENT proves that the name is free.
        if (::lstat(first_missing.c_str(), &st) == 0 || errno != ENOENT) {
            return "below the deepest existing folder of " + answer + ", " + first_missing +
                   " is there but cannot be resolved (a dangling link or a file used as a folder)";
        }
    }

    std::vector<std::string> resolved = names_of(*canonical);
    resolved.insert(resolved.end(), names.begin() + static_cast<std::ptrdiff_t>(existing), names.end());
    const std::vector<std::string> inside = names_of(root.native());
    // The size test must come first, since std::equal reads as many names from resolved as inside
    // has. Whole names are compared, so /t/proj2 is not inside /t/proj, while the root itself is.
    if (resolved.size() < inside.size() || !std::equal(inside.begin(), inside.end(), resolved.begin())) {
        return answer + " lies outside " + root.native();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> check_answer(const fs::path& root, const std::string& path,
                                        const Result<fs::path>& answer) {
    if (!answer.ok()) {
        return check_refusal(path, answer.error());
    }
    if (path.find('\0') != std::string::npos) {
        return "a path with a NUL was accepted as " + answer->native();
    }
    return check_accepted(root, answer->native());
}

} // namespace vv::fuzz
