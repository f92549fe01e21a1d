/*
 * Checks that signature files and public keys in minisign's format are accepted when they match
 * the bytes they cover and refused with a telling message otherwise. The tests make throwaway key
 * pairs with MinisignSigner, sign a package in memory and hand package, signature text and decoded
 * key to the verifier. Refusals come from spoiling one of those inputs, with with_line swapping a
 * single line of an otherwise good file. The last test turns the roles round: the minisign program
 * signs in a temporary folder and its files are verified here.
 */
#include "framework/minisign.hpp"
#include "minisign_signer.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using vv::testing::base64;
using vv::testing::bytes_of;
using vv::testing::MinisignSigner;

// Goes through the Base64 form, as the configuration does. A key that does not decode is recorded
// as a failure, and an empty key is returned so that the caller goes on without reading a missing
// value.
vv::fw::MinisignPublicKey key_of(const MinisignSigner& signer) {
    auto key = vv::fw::decode_minisign_public_key(signer.public_key_base64());
    EXPECT_TRUE(key) << key.error();
    return key ? *key : vv::fw::MinisignPublicKey{};
}

// The file with one line replaced.
std::string with_line(const std::string& file, std::size_t index, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text ended by '\n' becomes a line, so a last line without one would be dropped. In a
    // signature file index 1 is the signature line and index 2 the trusted comment.
    for (std::size_t end; (end = file.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(file.substr(start, end - start));
    }
    // at() throws for an index past the last line, so a mistaken case fails instead of writing
    // outside the vector.
    lines.at(index) = line;
    std::string out;
    for (const auto& l : lines) {
        out += l + "\n";
    }
    return out;
}

TEST(Minisign, BothAlgorithmsVerifyTheExactBytes) {
    MinisignSigner signer;
    const auto key = key_of(signer);
    const auto package = bytes_of(std::string("#!/bin/sh\necho nova versão\n") + std::string(100000, 'x'));
    for (bool prehashed : {true, false}) {
        SCOPED_TRACE(prehashed ? "ED" : "Ed");
        const auto signature = signer.sign(package, prehashed);
        EXPECT_TRUE(vv::fw::verify_minisign(package, signature, key));
        // Line ends written on another system still read.
        std::string crlf;
        // Only the signature file changes; the package must stay as signed. The added '\r' must
        // not be counted into the trusted comment, because the global signature covers that text.
        for (char c : signature) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        EXPECT_TRUE(vv::fw::verify_minisign(package, crlf, key));
    }
}

TEST(Minisign, RefusalsNameTheSignature) {
    MinisignSigner signer;
    MinisignSigner other;
    const auto key = key_of(signer);
    const auto package = bytes_of("the real package");
    const auto good = signer.sign(package);

    auto truncated = package;
    truncated.pop_back();
    // The borrowed id gets this key past the id comparison, so the refusal has to come from the
    // signature check itself.
    auto other_key_same_id = key_of(other);
    other_key_same_id.key_id = key.key_id;
    // A trusted comment changed after signing breaks the global signature.
    const std::string lines_2 = "trusted comment: timestamp:1700000000\tfile:outro";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::string signature;
        vv::fw::MinisignPublicKey key;
    };
    // "EDshort" decodes to 7 bytes where a signature line holds 2 + 8 + 64 = 74. The "XX" line has
    // all 74, so its length cannot be the reason it is refused.
    const std::vector<Case> cases = {
        {"another key", package, other.sign(package), key},
        {"another key with our id", package, good, other_key_same_id},
        {"tampered bytes", bytes_of("the real packagf"), good, key},
        {"truncated bytes", truncated, good, key},
        {"empty bytes", {}, good, key},
        {"changed trusted comment", package, with_line(good, 2, lines_2), key},
        {"no trusted comment line", package, with_line(good, 2, "comment: x"), key},
        {"signature line not Base64", package, with_line(good, 1, "%%%"), key},
        {"short signature line", package, with_line(good, 1, base64("EDshort")), key},
        {"unknown algorithm", package,
         with_line(good, 1, base64("XX" + std::string(8, '\0') + std::string(64, '\0'))), key},
        {"empty file", package, "", key},
        {"text after the file", package, good + "more\n", key},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto verified = vv::fw::verify_minisign(c.data, c.signature, c.key);
        ASSERT_FALSE(verified);
        EXPECT_NE(verified.error().find("signature"), std::string::npos) << verified.error();
    }
    // The loop asks only for the word "signature"; a signature by a stranger's key must also name
    // the key id.
    auto wrong_id = vv::fw::verify_minisign(package, other.sign(package), key);
    EXPECT_NE(wrong_id.error().find("key id"), std::string::npos);
}

TEST(Minisign, PublicKeyFiles) {
    MinisignSigner signer;
    // What follows the first newline is the key line alone; it must parse as well as the whole
    // file does.
    const std::string key_line = signer.public_key_file().substr(signer.public_key_file().find('\n') + 1);
    EXPECT_TRUE(vv::fw::parse_minisign_public_key(signer.public_key_file()));
    EXPECT_TRUE(vv::fw::parse_minisign_public_key(key_line));
    auto parsed = vv::fw::parse_minisign_public_key(key_line);
    EXPECT_EQ(parsed->key_id, signer.key_id);

    // A key line holds 2 + 8 + 32 = 42 bytes. "Ed" with 39 more is one byte short, while "EX" with
    // 40 has the right length and only the wrong algorithm.
    for (const std::string& bad :
         {std::string(""), std::string("untrusted comment: only\n"),
          std::string("untrusted comment: x\n") + base64("Ed" + std::string(39, 'k')),
          std::string("untrusted comment: x\n") + base64("EX" + std::string(40, 'k')),
          signer.public_key_file() + "extra\n"}) {
        SCOPED_TRACE(bad);
        auto key = vv::fw::parse_minisign_public_key(bad);
        ASSERT_FALSE(key);
        EXPECT_NE(key.error().find("signature"), std::string::npos);
    }
    auto none = vv::fw::decode_minisign_public_key("");
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("signature"), std::string::npos);
    EXPECT_FALSE(vv::fw::decode_minisign_public_key("not base64!"));
}

// The minisign program itself signs; we verify. Skipped where it is not installed.
TEST(Minisign, VerifiesWhatTheMinisignProgramSigns) {
    if (vv::testing::command_status("command -v minisign >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "minisign is not installed";
    }
    namespace fs = std::filesystem;
    const vv::testing::TempFolder folder("vv-minisign");
    const fs::path& dir = folder.path();
    const std::string d = dir.string();
    // -W makes a secret key without a password, so neither this command nor the signing below
    // stops to ask for one.
    ASSERT_EQ(vv::testing::command_status("minisign -G -W -p " + d + "/key.pub -s " + d +
                                          "/key.sec >/dev/null 2>&1"),
              0);
    { std::ofstream(dir / "package", std::ios::binary) << "conteúdo do pacote\n" << std::string(5000, 'z'); }
    const auto read = [](const fs::path& p) {
        return vv::testing::read_text(p);
    };
    auto key = vv::fw::parse_minisign_public_key(read(dir / "key.pub"));
    ASSERT_TRUE(key) << key.error();
    const auto package = bytes_of(read(dir / "package"));
    // With -l the program signs the bytes themselves instead of their hash. Both rounds write
    // package.minisig, so each must verify before the next one signs.
    for (const char* legacy : {"", " -l"}) {
        SCOPED_TRACE(*legacy ? "legacy" : "prehashed");
        ASSERT_EQ(vv::testing::command_status(std::string("minisign -S") + legacy + " -s " + d +
                                              "/key.sec -m " + d +
                                              "/package -t 'versão 0.6.0' >/dev/null 2>&1"),
                  0);
        EXPECT_TRUE(vv::fw::verify_minisign(package, read(dir / "package.minisig"), *key));
        auto changed = package;
        // Flips one bit of the first byte, 'c' (0x63) to 'b' (0x62). The length stays the same, so
        // only a check of the content can notice.
        changed[0] ^= 1;
        EXPECT_FALSE(vv::fw::verify_minisign(changed, read(dir / "package.minisig"), *key));
    }
}

} // namespace
