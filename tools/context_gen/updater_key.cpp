/*
 * Checks the form of the updater public key by unwrapping two layers of Base64: the whole key
 * first, then what follows the first line of the decoded text. A failed test throws, so a plain
 * return means acceptance.
 */
#include "updater_key.hpp"

#include <sodium.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace vvgen {
namespace {

std::vector<unsigned char> strict_base64(std::string_view text) {
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    // The decoder can succeed yet stop early at a foreign character, so `end` must also have
    // reached the end of the text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        throw std::runtime_error("the updater public key is not Base64");
    }
    bytes.resize(length);
    return bytes;
}

} // namespace

void check_updater_pubkey(std::string_view pubkey, bool test_build) {
    if (pubkey.empty()) {
        if (test_build) {
            return;
        }
        throw std::runtime_error("a release build needs the updater public key (VADIVARI_UPDATER_PUBKEY)");
    }
    const auto file = strict_base64(pubkey);
    const std::string text(file.begin(), file.end());
    const auto newline = text.find('\n');
    if (!text.starts_with("untrusted comment: ") || newline == std::string::npos) {
        throw std::runtime_error("the updater public key is not a minisign public-key file");
    }
    std::string key_line = text.substr(newline + 1);
    if (!key_line.empty() && key_line.back() == '\n') {
        key_line.pop_back();
    }
    const auto key = strict_base64(key_line);
    // The size test comes first so that the two letters are not read from a shorter buffer.
    if (key.size() != 42 || key[0] != 'E' || key[1] != 'd') {
        throw std::runtime_error("the updater public key is not an Ed25519 minisign key");
    }
}

} // namespace vvgen
