#pragma once
// A minisign key pair made for one test (never stored) and the files minisign would write with it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vv::testing {

class MinisignSigner {
public:
    MinisignSigner();

    // The public-key file ("untrusted comment: ..." and the key line), and the configuration's Base64 of it.
    std::string public_key_file() const;
    std::string public_key_base64() const;

    // A signature file over `data`: "ED" signs its BLAKE2b-512 hash, "Ed" the bytes themselves.
    std::string sign(const std::vector<std::uint8_t>& data, bool prehashed = true,
                     const std::string& trusted_comment = "timestamp:1700000000\tfile:vadivari") const;

    std::array<std::uint8_t, 8> key_id;

private:
    std::array<std::uint8_t, 32> m_public{};
    std::array<std::uint8_t, 64> m_secret{};
};

std::string base64(const std::string& bytes);
std::vector<std::uint8_t> bytes_of(const std::string& text);

} // namespace vv::testing
