#pragma once
// Secrets and digests through libsodium. A player's token is 32 random bytes, so a fast keyed-free
// BLAKE2b hash is enough to store it (nothing to guess by brute force, unlike a password); the
// stored hash is compared in constant time. A replay's digest is the SHA-256 of its bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace server {

class TokenVault {
public:
    // Initialises libsodium; false when it cannot (no entropy source).
    static bool Init();

    // 32 hex characters: the player's public id.
    static std::string NewPublicId();
    // 64 hex characters: the player's secret, shown to the player once.
    static std::string NewSecret();
    static std::vector<uint8_t> HashSecret(const std::string& secret);
    // True when `secret` hashes to `storedHash`, compared in constant time.
    static bool Matches(const std::string& secret, const std::vector<uint8_t>& storedHash);

    // SHA-256 of the bytes, 64 lowercase hex characters.
    static std::string Digest(const std::vector<uint8_t>& bytes);
};

}  // namespace server
