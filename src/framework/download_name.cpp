/*
 * Reduces a suggested download name to a plain file name, then finds a path for it in a folder
 * where nothing has that name yet. The download handler calls the two in that order:
 * unique_download_path joins the name to the folder as it stands, so directory parts have to be
 * gone by then.
 */
#include "framework/download_name.hpp"

#include "core/utf8.hpp"

#include <system_error>

namespace vv::fw {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

// Cuts at a UTF-8 boundary so that the result stays well formed.
std::string cut_utf8(const std::string& text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) {
        return text;
    }
    std::size_t end = max_bytes;
    // text[end] is the first byte dropped. If it continues a character, the cut moves back to that
    // character's start: a three-byte character at 199 to 201 with a limit of 200 gives 199 bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace

std::string clean_download_name(std::string_view suggested) {
    std::string name(suggested);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    name = lossy_utf8(name);
    std::string kept;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            kept.push_back(c);
        }
    }
    // ".bashrc" becomes "bashrc", and ".." becomes empty and ends as "download".
    const auto first = kept.find_first_not_of(". ");
    kept = first == std::string::npos ? std::string() : kept.substr(first);
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) {
        kept.pop_back();
    }
    if (kept.empty()) {
        return "download";
    }
    if (kept.size() > kMaxNameBytes) {
        const auto dot = kept.rfind('.');
        // An extension counts up to 16 bytes with its dot. A 300-byte name ending in ".pdf" keeps
        // 196 bytes plus those 4.
        const std::string ext = dot != std::string::npos && kept.size() - dot <= 16 ? kept.substr(dot) : "";
        kept = cut_utf8(kept.substr(0, kept.size() - ext.size()), kMaxNameBytes - ext.size()) + ext;
    }
    return kept;
}

std::filesystem::path unique_download_path(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path candidate = folder / name;
    // symlink_status does not follow links, so a dangling link also counts as taken.
    if (!fs::exists(fs::symlink_status(candidate, ec))) {
        return candidate;
    }
    const fs::path plain(name);
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar (1).gz".
    const std::string stem = plain.stem().string();
    const std::string ext = plain.extension().string();
    for (unsigned n = 1;; ++n) {
        candidate = folder / (stem + " (" + std::to_string(n) + ")" + ext);
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            return candidate;
        }
    }
}

} // namespace vv::fw
