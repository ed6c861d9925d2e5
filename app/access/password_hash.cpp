/*
 * Makes and checks password hash strings with libsodium, initialising the library before its hash
 * functions are used.
 */
#include "app/access/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace app::access {
namespace {

void initialise() {
    // Repeated calls are fine: sodium_init() returns 1 when it has already run, and a negative
    // value on failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hashPassword(const std::string& password) {
    initialise();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Não há memória suficiente para proteger a senha.");
    return std::string(out);
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    // The longest string let through is STRBYTES - 1, which leaves a zero at the end of the buffer
    // below.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    initialise();
    // The library reads a NUL-terminated string of at most STRBYTES.
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

}  // namespace app::access
