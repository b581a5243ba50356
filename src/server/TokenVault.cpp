/*
 * Makes player ids and secrets, hashes secrets for storage and checks them, and names replays by
 * their SHA-256. Init must succeed before the rest is used, because it sets up libsodium.
 */
#include "server/TokenVault.h"
#include <sodium.h>
#include <string_view>

namespace server {

namespace {

// sodium_bin2hex also writes a closing zero, so 16 bytes need 33 characters, and the last is
// dropped.
std::string Hex(const unsigned char* data, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> random(bytes);
    randombytes_buf(random.data(), random.size());
    return Hex(random.data(), random.size());
}

// Separates these hashes from any other use of BLAKE2b.
constexpr std::string_view kTokenContext = "hexfall leaderboard token v1";

}  // namespace

// sodium_init returns 1 when it has already run, which counts as success.
bool TokenVault::Init() { return sodium_init() >= 0; }

std::string TokenVault::NewPublicId() { return RandomHex(16); }
std::string TokenVault::NewSecret() { return RandomHex(32); }

// Hashes the hex text, not the bytes behind it. Changing the context string would make every
// stored hash stop matching.
std::vector<uint8_t> TokenVault::HashSecret(const std::string& secret) {
    std::vector<uint8_t> hash(crypto_generichash_BYTES);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, hash.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kTokenContext.data()),
                              kTokenContext.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

bool TokenVault::Matches(const std::string& secret, const std::vector<uint8_t>& storedHash) {
    const std::vector<uint8_t> hash = HashSecret(secret);
    // sodium_memcmp takes one length for both buffers, so the sizes must agree first.
    if (storedHash.size() != hash.size()) return false;
    return sodium_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

std::string TokenVault::Digest(const std::vector<uint8_t>& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    return Hex(digest, sizeof digest);
}

}  // namespace server
