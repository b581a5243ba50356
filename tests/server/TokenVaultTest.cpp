/*
 * Covers the secrets and digests behind player tokens: a new secret is hashed for storage and
 * later compared with that hash. Both tests call Init first, so either can run alone.
 */
#include "server/TokenVault.h"
#include <gtest/gtest.h>

namespace {

using server::TokenVault;

TEST(TokenVault, ASecretMatchesOnlyItsOwnHash) {
    ASSERT_TRUE(TokenVault::Init());
    const std::string secret = TokenVault::NewSecret();
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_NE(secret, TokenVault::NewSecret());
    const auto hash = TokenVault::HashSecret(secret);
    EXPECT_TRUE(TokenVault::Matches(secret, hash));
    std::string other = secret;
    // Changes the last of the 64 characters to one that surely differs: '0' becomes '1', anything
    // else becomes '0'.
    other[63] = other[63] == '0' ? '1' : '0';
    EXPECT_FALSE(TokenVault::Matches(other, hash));
    EXPECT_FALSE(TokenVault::Matches(secret, {}));  // a damaged stored hash never matches
    // A hash one byte short is refused, not compared over the part that remains.
    EXPECT_FALSE(TokenVault::Matches(secret, std::vector<uint8_t>(hash.begin(), hash.end() - 1)));
    // The stored value is not the secret.
    EXPECT_EQ(std::string(hash.begin(), hash.end()).find(secret), std::string::npos);
}

TEST(TokenVault, DigestIsTheSha256OfTheBytes) {
    ASSERT_TRUE(TokenVault::Init());
    const std::string abc = "abc";
    EXPECT_EQ(TokenVault::Digest(std::vector<uint8_t>(abc.begin(), abc.end())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Public ids have 32 characters, half the length of a secret.
    EXPECT_EQ(TokenVault::NewPublicId().size(), 32u);
}

}  // namespace
