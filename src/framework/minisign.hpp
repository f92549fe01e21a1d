#pragma once
// Verification of minisign signatures (Ed25519; "Ed" signs the bytes, "ED" their BLAKE2b-512 hash) with
// libsodium. Every refusal's text contains the word "signature". No GTK here.

#include "core/result.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vv::fw {

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

// A public-key file: an optional "untrusted comment:" line, then the Base64 key line ("Ed", the key id, the
// key).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view file_text);

// The configuration's form of the key: Base64 of the public-key file.
Result<MinisignPublicKey> decode_minisign_public_key(std::string_view base64_file);

// Checks `data` against a signature file: the untrusted comment, the signature line (algorithm, key id, 64
// bytes), the trusted comment and the global signature over the signature and the trusted comment's text.
Status verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_file,
                       const MinisignPublicKey& key);

} // namespace vv::fw
