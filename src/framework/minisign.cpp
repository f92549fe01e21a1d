/*
 * Parses minisign public keys and checks data against a minisign signature file with libsodium.
 * decode_minisign_public_key strips an outer Base64 layer and hands the text to
 * parse_minisign_public_key, which yields the key that verify_minisign needs. Both parsers split
 * their input with lines_of and decode single lines with base64_line. Verification checks the
 * file's shape first, then algorithm and key id, then the signature over the data, and last the
 * global signature over the trusted comment; the first failure ends it with an error.
 */
#include "framework/minisign.hpp"

#include "framework/call_router.hpp"

#include <cstring>
#include <optional>
#include <sodium.h>
#include <string>
#include <vector>

namespace vv::fw {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// Ends with the space, unlike the prefix above, because the text after it is signed exactly:
// "trusted comment: v2" must yield "v2", not " v2".
constexpr std::string_view kTrusted = "trusted comment: ";
// Longer lines than these are no minisign file of ours.
constexpr std::size_t kMaxLine = 8192;

bool sodium_ready() {
    // The static runs sodium_init once, even when several threads arrive together. It returns 1
    // when the library was already initialised, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The file's lines without their line ends; a last line without one counts too.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::vector<std::uint8_t>> base64_line(std::string_view line) {
    // Checked before decoding, so an oversized line costs no decoding work.
    if (line.size() > kMaxLine) {
        return std::nullopt;
    }
    return decode_base64(line);
}

} // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view file_text) {
    auto lines = lines_of(file_text);
    std::size_t at = 0;
    // The comment line is optional here, so `at` ends on the key line whether or not the comment
    // is present.
    if (at < lines.size() && starts_with(lines[at], kUntrusted)) {
        ++at;
    }
    if (at >= lines.size()) {
        return error("the update signature key is not a minisign public key");
    }
    const auto bytes = base64_line(lines[at]);
    // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the Ed25519 key. The size test
    // comes first, which keeps the indexing and the copies below in range.
    if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
        return error("the update signature key is not a minisign public key");
    }
    for (std::size_t rest = at + 1; rest < lines.size(); ++rest) {
        // Blank lines after the key are tolerated; further text is refused.
        if (!lines[rest].empty()) {
            return error("the update signature key is not a minisign public key");
        }
    }
    MinisignPublicKey key;
    std::memcpy(key.key_id.data(), bytes->data() + 2, 8);
    std::memcpy(key.key.data(), bytes->data() + 10, 32);
    return key;
}

Result<MinisignPublicKey> decode_minisign_public_key(std::string_view base64_file) {
    if (base64_file.empty()) {
        return error("no update signature key is configured");
    }
    const auto file = decode_base64(base64_file);
    if (!file) {
        return error("the update signature key is not valid Base64");
    }
    // The view borrows from `file`, which lives until the call returns; the parsed key holds its
    // own copies of the bytes.
    return parse_minisign_public_key(
        std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

Status verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_file,
                       const MinisignPublicKey& key) {
    if (!sodium_ready()) {
        return error("the signature check cannot run: libsodium did not start");
    }
    const auto lines = lines_of(signature_file);
    // Requiring four lines first makes the fixed indexes 0 to 3 valid here and below.
    if (lines.size() < 4 || !starts_with(lines[0], kUntrusted) || !starts_with(lines[2], kTrusted)) {
        return error("the update signature is not a minisign signature file");
    }
    for (std::size_t rest = 4; rest < lines.size(); ++rest) {
        if (!lines[rest].empty()) {
            return error("the update signature is not a minisign signature file");
        }
    }
    const auto signature = base64_line(lines[1]);
    const auto global = base64_line(lines[3]);
    // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature. The global
    // signature is a bare 64 bytes.
    if (!signature || signature->size() != 74 || !global || global->size() != crypto_sign_BYTES) {
        return error("the update signature is not a minisign signature file");
    }
    const bool prehashed = (*signature)[0] == 'E' && (*signature)[1] == 'D';
    const bool plain = (*signature)[0] == 'E' && (*signature)[1] == 'd';
    if (!prehashed && !plain) {
        return error("the update signature uses an unknown algorithm");
    }
    // Compares the ids before any cryptography, so a signature from a different key gets its own
    // message. The id proves nothing by itself; the checks below do.
    if (std::memcmp(signature->data() + 2, key.key_id.data(), 8) != 0) {
        return error("the update signature was made with another key (key id mismatch)");
    }
    const std::uint8_t* sig = signature->data() + 10;

    bool valid = false;
    // In the prehashed form the signature covers the 64-byte unkeyed BLAKE2b digest, so the digest
    // takes the place of the data in the Ed25519 check.
    if (prehashed) {
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        valid = crypto_sign_verify_detached(sig, digest.data(), digest.size(), key.key.data()) == 0;
    } else {
        valid = crypto_sign_verify_detached(sig, data.data(), data.size(), key.key.data()) == 0;
    }
    if (!valid) {
        return error("the update package does not match its signature");
    }

    // The trusted comment is bound to the signature by the global signature.
    const std::string_view comment = lines[2].substr(kTrusted.size());
    // The signed message is the 64 raw signature bytes followed by the comment text, without
    // prefix or line end. For the comment "v2" that makes 66 bytes.
    std::vector<std::uint8_t> signed_comment(sig, sig + crypto_sign_BYTES);
    signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                    key.key.data()) != 0) {
        return error("the trusted comment of the update signature does not match its global signature");
    }
    return ok();
}

} // namespace vv::fw
