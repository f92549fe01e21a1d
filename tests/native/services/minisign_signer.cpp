/*
 * Makes minisign keys and signatures with libsodium, so that tests can sign their own data. The
 * constructor creates a fresh key pair and a random key id, and the other methods write them out
 * in minisign's text format. The same id goes into the public key and into each signature, which
 * is how a verifier matches the two.
 */
#include "minisign_signer.hpp"

#include <cstring>
#include <sodium.h>
#include <stdexcept>

namespace vv::testing {

std::string base64(const std::string& bytes) {
    // The macro counts the closing zero byte as well: 3 bytes need 4 characters and 1 zero. The
    // resize below removes it.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

MinisignSigner::MinisignSigner() {
    // A repeated start returns 1, which is no failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium did not start");
    }
    crypto_sign_keypair(m_public.data(), m_secret.data());
    randombytes_buf(key_id.data(), key_id.size());
}

std::string MinisignSigner::public_key_file() const {
    std::string key = "Ed";
    key.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    key.append(reinterpret_cast<const char*>(m_public.data()), m_public.size());
    return "untrusted comment: minisign public key\n" + base64(key) + "\n";
}

std::string MinisignSigner::public_key_base64() const {
    // Encodes the whole text, comment line included, so the key inside is base64 twice over.
    return base64(public_key_file());
}

std::string MinisignSigner::sign(const std::vector<std::uint8_t>& data, bool prehashed,
                                 const std::string& trusted_comment) const {
    std::array<std::uint8_t, 64> signature{};
    // In this mode the signature covers the 64-byte BLAKE2b digest and not the data itself.
    if (prehashed) {
        std::array<std::uint8_t, 64> digest{};
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), m_secret.data());
    } else {
        crypto_sign_detached(signature.data(), nullptr, data.data(), data.size(), m_secret.data());
    }
    // The tag tells the verifier which of the two modes was used; the public key carries "Ed" in
    // both.
    std::string line = prehashed ? "ED" : "Ed";
    line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    line.append(reinterpret_cast<const char*>(signature.data()), signature.size());

    // The second signature covers the raw 64 bytes of the first, without tag or id, followed by
    // the trusted comment. Changing the comment therefore breaks it.
    std::string global_input(reinterpret_cast<const char*>(signature.data()), signature.size());
    global_input += trusted_comment;
    std::array<std::uint8_t, 64> global{};
    crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(global_input.data()),
                         global_input.size(), m_secret.data());
    return "untrusted comment: signature from minisign secret key\n" + base64(line) +
           "\ntrusted comment: " + trusted_comment + "\n" +
           base64(std::string(reinterpret_cast<const char*>(global.data()), 64)) + "\n";
}

} // namespace vv::testing
