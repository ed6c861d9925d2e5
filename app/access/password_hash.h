#pragma once
// Passwords of the host's operators, kept only as salted slow hashes:
// libsodium's Argon2id string (crypto_pwhash_str), which carries its own
// salt and cost. A password is never stored, logged or shown.
#include <string>

namespace app::access {

// The hash string of the password (interactive cost: about a tenth of a
// second and 64 MiB). std::runtime_error when the system cannot give the memory.
std::string hashPassword(const std::string& password);

// True when the password matches the hash string; false for a hash that is
// empty or not one.
bool verifyPassword(const std::string& hash, const std::string& password);

}  // namespace app::access
