/*
 * Packs a dist folder into one pool of Brotli streams and computes the script hashes for a content
 * security policy. bundle_assets first collects and sorts the files, then takes them in key order:
 * it hashes the bytes, records script and page hashes, and either reuses the stream of an earlier
 * identical file or compresses and appends a new one. Entries locate their streams by offset, so
 * the pool may only grow at its end.
 */
#include "assets.hpp"

#include <algorithm>
#include <brotli/encode.h>
#include <fstream>
#include <iterator>
#include <sodium.h>
#include <stdexcept>

namespace vvgen {
namespace {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The answer only picks the Brotli mode, which affects the compression and not the restored bytes.
// The comparison is case-sensitive, so "/A.HTML" counts as non-text.
bool is_text(const std::string& key) {
    for (const char* extension : {".html", ".js", ".mjs", ".css", ".svg", ".json", ".txt"}) {
        if (key.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes, bool text) {
    // `size` works both ways: the encoder reads it as the capacity of `out` and sets it to the
    // length written, hence the resize afterwards. A bound of 0 means that it does not fit size_t.
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    if (size == 0) {
        size = bytes.size() + 1024;
    }
    std::vector<std::uint8_t> out(size);
    // Data that does not shrink is stored in uncompressed meta-blocks by the encoder itself.
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW,
                               text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC, bytes.size(), bytes.data(),
                               &size, out.data())) {
        throw std::runtime_error("brotli compression failed");
    }
    out.resize(size);
    return out;
}

bool valid_utf8_name(const std::string& text) {
    // File names become keys, which are UTF-8; a build that produced anything else is refused.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xc3 >> 5 is 6, so two bytes, and a following 0xa9
        // passes because 0xa9 >> 6 is 2. A continuation byte in lead position gets length 0 and is
        // refused.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xe  ? 3
                             : (c >> 3) == 0x1e ? 4
                                                : 0;
        // Checked before the inner loop, which would otherwise read past the end of a cut-off
        // sequence.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so the needle must be given in lower case.
std::size_t find_ci(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < needle.size() && same; ++k) {
            same = lower(text[i + k]) == needle[k];
        }
        if (same) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether the attributes of an opening tag (the text between "<script" and ">") name src.
bool has_src_attribute(std::string_view attributes) {
    // Each round reads one name and skips its value, so src inside a value, as in data-x="src", is
    // not taken for the attribute. Names are lowered first, so SRC counts, and a bare src without
    // a value does too.
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && (is_space(attributes[i]) || attributes[i] == '/'))
            ++i;
        const std::size_t name_start = i;
        while (i < attributes.size() && !is_space(attributes[i]) && attributes[i] != '=' &&
               attributes[i] != '/')
            ++i;
        std::string name;
        for (std::size_t k = name_start; k < i; ++k)
            name += lower(attributes[k]);
        if (name == "src") {
            return true;
        }
        while (i < attributes.size() && is_space(attributes[i]))
            ++i;
        if (i < attributes.size() && attributes[i] == '=') {
            ++i;
            while (i < attributes.size() && is_space(attributes[i]))
                ++i;
            if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
                const char quote = attributes[i++];
                while (i < attributes.size() && attributes[i] != quote)
                    ++i;
                ++i;
            } else {
                while (i < attributes.size() && !is_space(attributes[i]))
                    ++i;
            }
        }
        if (i == name_start) {
            ++i;
        }
    }
    return false;
}

} // namespace

std::string csp_hash(std::span<const std::uint8_t> bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    // The macro counts the terminating zero: 32 digest bytes give 44 characters and a 45-byte
    // buffer.
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(base64) + "'";
}

std::vector<std::string> inline_scripts(std::string_view html) {
    std::vector<std::string> scripts;
    std::size_t at = 0;
    for (;;) {
        const auto open = find_ci(html, "<script", at);
        if (open == std::string_view::npos) {
            break;
        }
        std::size_t i = open + 7;
        if (i < html.size() && !is_space(html[i]) && html[i] != '>' && html[i] != '/') {
            at = i; // "<scripts" and the like are other elements
            continue;
        }
        // The opening tag ends at the first ">" outside quotes.
        char quote = 0;
        while (i < html.size() && (quote || html[i] != '>')) {
            if (quote && html[i] == quote) {
                quote = 0;
            } else if (!quote && (html[i] == '"' || html[i] == '\'')) {
                quote = html[i];
            }
            ++i;
        }
        if (i >= html.size()) {
            break;
        }
        const auto attributes = html.substr(open + 7, i - open - 7);
        // The search for the end starts behind the opening tag and the next round starts behind
        // the end, so tag-like text within a script is not taken for a new script.
        const auto close = find_ci(html, "</script", i + 1);
        if (close == std::string_view::npos) {
            break;
        }
        if (!has_src_attribute(attributes)) {
            // Copied without trimming, since the hash covers every byte of the content, line
            // breaks included.
            scripts.emplace_back(html.substr(i + 1, close - i - 1));
        }
        at = close + 8;
    }
    return scripts;
}

AssetBundle bundle_assets(const std::filesystem::path& dist) {
    if (!std::filesystem::is_directory(dist)) {
        throw std::runtime_error("the dist folder does not exist: " + dist.string());
    }
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // generic_string uses forward slashes on every platform, so js\a.js on Windows becomes the
        // key /js/a.js.
        const auto relative = std::filesystem::relative(entry.path(), dist).generic_string();
        const auto key = "/" + relative;
        if (!valid_utf8_name(key)) {
            throw std::runtime_error("a dist file name is not UTF-8: " + key);
        }
        files.emplace_back(key, entry.path());
    }
    // Directory iteration has no defined order; sorting makes entries, offsets and hash lists
    // repeatable, and the binary search below requires it.
    std::sort(files.begin(), files.end());
    if (!std::binary_search(files.begin(), files.end(),
                            std::pair<std::string, std::filesystem::path>{"/index.html", {}},
                            [](const auto& a, const auto& b) { return a.first < b.first; })) {
        throw std::runtime_error("the dist folder has no index.html: " + dist.string());
    }

    AssetBundle bundle;
    // Identical contents share one stream: by digest, confirmed byte for byte.
    std::map<std::string, std::vector<std::size_t>> by_digest;
    // Runs parallel to bundle.entries: originals[n] belongs to entries[n], which lets one index
    // serve both.
    std::vector<std::vector<std::uint8_t>> originals;
    for (const auto& [key, path] : files) {
        const auto bytes = read_file(path);
        const auto digest = csp_hash(bytes);
        if (key.ends_with(".js") || key.ends_with(".mjs")) {
            bundle.script_hashes.push_back(digest);
        }
        if (key.ends_with(".html")) {
            // operator[] creates the entry, so a page without inline scripts is still present,
            // with an empty list.
            auto& hashes = bundle.page_hashes[key];
            for (const auto& script : inline_scripts(
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
                hashes.push_back(
                    csp_hash(std::span(reinterpret_cast<const std::uint8_t*>(script.data()), script.size())));
            }
        }
        const AssetEntry* shared = nullptr;
        for (std::size_t index : by_digest[digest]) {
            if (originals[index] == bytes) {
                shared = &bundle.entries[index];
                break;
            }
        }
        if (shared) {
            // The new entry is built from `shared` before push_back can move the vector's storage,
            // and the pointer is not used afterwards.
            bundle.entries.push_back({key, shared->offset, shared->size});
            // An empty placeholder keeps the indexes aligned; by_digest does not point to it, as
            // it holds only entries that brought a stream of their own.
            originals.emplace_back();
            continue;
        }
        const auto stream = compress(bytes, is_text(key));
        by_digest[digest].push_back(bundle.entries.size());
        // The offset is the pool size before the append: with 100 bytes in the pool, a 40-byte
        // stream gets offset 100 and the next one 140.
        bundle.entries.push_back({key, bundle.pool.size(), stream.size()});
        bundle.pool.insert(bundle.pool.end(), stream.begin(), stream.end());
        originals.push_back(bytes);
    }
    return bundle;
}

} // namespace vvgen
