/*
 * Keeps the list of approved project folders in memory and mirrors it to a JSON file. The first
 * lock_roots call fills the list from disk, and later ones reuse it, so edits made to the file
 * meanwhile are not seen. An approval changes the list and saves it while still holding the lock,
 * which keeps saves in the same order as changes. Loading treats bad content as an empty list,
 * whereas saving reports its errors to the caller.
 */
#include "code/code_roots.hpp"

#include "code/path_components.hpp"
#include "core/app_data.hpp"
#include "core/atomic_file.hpp"
#include "core/json.hpp"
#include "core/os_error.hpp"
#include "core/unique_fd.hpp"
#include "core/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::code {
namespace fs = std::filesystem;

Result<fs::path> roots_file_path() {
    auto dir = app_data_dir();
    if (!dir) {
        return std::move(dir).take_error();
    }
    return *dir / "code-roots.json";
}

namespace {

// The whole file, or nothing for anything but a readable regular file (a FIFO must not block the first use).
std::optional<std::string> read_regular_file(const fs::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    std::string text;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(block, static_cast<std::size_t>(n));
    }
}

} // namespace

RootList load_roots(const fs::path& file) {
    const std::optional<std::string> text = read_regular_file(file);
    if (!text || !is_valid_utf8(*text)) {
        return {};
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an array
    // and so ends in the empty list below.
    const json parsed = json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        return {};
    }
    RootList list;
    for (const auto& entry : parsed) {
        if (!entry.is_string()) {
            // One entry that is not a string rejects the whole file, unlike a folder that no
            // longer exists, which is dropped alone by keep_valid_roots.
            return {};
        }
        list.emplace_back(entry.get<std::string>());
    }
    return keep_valid_roots(std::move(list));
}

RootList keep_valid_roots(RootList list) {
    std::erase_if(list, [](const fs::path& entry) {
        const std::string& text = entry.native();
        // A NUL would make the system look at a shorter path than the one stored.
        if (text.empty() || text.front() != '/' || text.find('\0') != std::string::npos) {
            return true;
        }
        struct stat st {};
        return ::stat(text.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
    });
    return list;
}

Result<std::string> render_roots(const RootList& list) {
    if (list.empty()) {
        return std::string("[]");
    }
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& entry = list[i].native();
        // Paths on Linux are arbitrary bytes, and dump throws on invalid UTF-8, so the check turns
        // that case into an ordinary error.
        if (!is_valid_utf8(entry)) {
            return error(kInvalidUtf8PathText);
        }
        text += i == 0 ? "\n  " : ",\n  ";
        text += json(entry).dump();
    }
    text += "\n]";
    return text;
}

Status save_roots(const fs::path& file, const RootList& list) {
    auto text = render_roots(list);
    if (!text) {
        return std::move(text).take_error();
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        return error(os_error_text(ec.value()));
    }
    // An O_PATH descriptor needs no read permission on the folder and pins it, so the cleanup and
    // the replacement act on the same folder even if its path is renamed in between.
    UniqueFd dir(::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        return error(os_error_text(errno));
    }
    remove_stale_temporaries_at(dir.get(), file.filename().native());
    return replace_file_at(dir.get(), file.filename().native(), *text);
}

Result<LockedRoots> lock_roots(RootsMember& roots) {
    auto file = roots_file_path();
    if (!file) {
        return std::move(file).take_error();
    }
    auto guard = roots.lock();
    if (!guard) {
        return error(kCorruptedStateText);
    }
    // An empty optional means not loaded yet; a loaded list with no entries has a value and is not
    // read again.
    if (!(*guard)->has_value()) {
        **guard = load_roots(*file);
    }
    // The guard moves into the result, so the lock lasts as long as the caller keeps the returned
    // object.
    return LockedRoots{std::move(*guard), std::move(*file)};
}

Status approve_root(RootsMember& roots, const fs::path& canonical) {
    auto locked = lock_roots(roots);
    if (!locked) {
        return std::move(locked).take_error();
    }
    RootList& list = locked->list();
    const fs::path& file = locked->file;
    // Removing equal entries before the append makes a repeated approval a move: A, B, C with A
    // approved again becomes B, C, A.
    std::erase_if(list, [&](const fs::path& entry) { return same_path(entry, canonical); });
    list.push_back(canonical);
    if (list.size() > kMaxRoots) {
        // The oldest entries are at the front, so the excess is cut there: 201 entries lose the
        // first one.
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kMaxRoots));
    }
    if (auto saved = save_roots(file, list); !saved) {
        std::cerr << kSaveFailedPrefix << saved.error() << std::endl;
    }
    return ok();
}

} // namespace vv::code
