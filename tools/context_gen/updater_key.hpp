#pragma once
#include <string_view>

namespace vvgen {

// The update feed's verification key: Base64 of a minisign public-key file (an untrusted comment line, then
// the key line, which is Base64 of "Ed", an 8-byte key id and the 32-byte Ed25519 key). Empty only in a test
// build. Throws with the reason otherwise.
void check_updater_pubkey(std::string_view pubkey, bool test_build);

} // namespace vvgen
