#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using kio::Argon2idCost;

// Written by libsodium 1.0.18's crypto_pwhash_str, which kio used before: the interactive limits,
// and once with other limits (t=3, 16 MiB). Settings made then must keep working.
struct SodiumHash {
    const char* password;
    const char* hash;
    Argon2idCost cost;
};
constexpr SodiumHash kSodiumHashes[] = {
    {"123", "$argon2id$v=19$m=65536,t=2,p=1$LvIXhouyZ3qz5nXC1bl1KA$mGJXelWnMX9AofXLRTy03I0cvITlJlrdf/DMN6b4wuw",
     kio::kInteractiveCost},
    {"管理员密码", "$argon2id$v=19$m=65536,t=2,p=1$HTwf7KFxooWZFoalndnGRg$jzZBsONbGZ4gV5Rshln3bz+BATp5l7NZYrceYVdBBvY",
     kio::kInteractiveCost},
    {"123",
     "$argon2id$v=19$m=16384,t=3,p=1$VYMLPXf6MG5ATWxmGaib5A$AV1XqvFy0ELMikJ8RW35zhC1OHs6WDwHOn8lDRirVbc",
     {16384, 3, 1}},
};

TEST(PasswordHash, VerifiesWhatLibsodiumWrote) {
    for (const SodiumHash& sodium : kSodiumHashes) {
        const auto parsed = kio::ParsePasswordHash(sodium.hash);
        ASSERT_TRUE(parsed) << sodium.hash;
        EXPECT_EQ(parsed->cost, sodium.cost) << sodium.hash;
        EXPECT_EQ(kio::FormatPasswordHash(*parsed), sodium.hash);
        EXPECT_TRUE(kio::VerifyPassword(sodium.hash, sodium.password)) << sodium.hash;
        EXPECT_FALSE(kio::VerifyPassword(sodium.hash, std::string(sodium.password) + " ")) << sodium.hash;
    }
}

// The form libsodium writes, so that its verifier and every earlier kio read it too.
TEST(PasswordHash, WritesLibsodiumsInteractiveForm) {
    const std::string hash = kio::HashPassword("secret").value();
    const std::string prefix = "$argon2id$v=19$m=65536,t=2,p=1$";
    ASSERT_TRUE(hash.starts_with(prefix)) << hash;
    // 16 bytes of salt and 32 of hash in base64 without padding: 22 and 43 characters.
    EXPECT_EQ(hash.size(), prefix.size() + 22 + 1 + 43) << hash;
    EXPECT_EQ(hash.find_first_not_of("$=,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/"),
              std::string::npos);
    EXPECT_EQ(hash[prefix.size() + 22], '$');

    EXPECT_TRUE(kio::VerifyPassword(hash, "secret"));
    EXPECT_FALSE(kio::VerifyPassword(hash, "Secret"));
    EXPECT_NE(kio::HashPassword("secret").value(), hash) << "every hash has its own salt";
}

TEST(PasswordHash, OtherValidCostsVerify) {
    const Argon2idCost cost{64, 1, 4};
    const std::string hash = kio::HashPassword("secret", cost).value();
    EXPECT_EQ(kio::ParsePasswordHash(hash)->cost, cost);
    EXPECT_TRUE(kio::VerifyPassword(hash, "secret"));
    EXPECT_FALSE(kio::VerifyPassword(hash, "secreT"));
}

// RFC 9106, 5.3: Argon2id with a secret and associated data, four lanes.
TEST(PasswordHash, GivesTheRfc9106TestVector) {
    const std::string password(32, '\x01');
    const std::vector<std::uint8_t> salt(16, 0x02);
    const std::vector<std::uint8_t> secret(8, 0x03);
    const std::vector<std::uint8_t> associated(12, 0x04);
    std::array<std::uint8_t, 32> tag{};
    ASSERT_TRUE(kio::DeriveArgon2id({32, 3, 4}, password, salt, secret, associated, tag));
    const std::array<std::uint8_t, 32> expected = {0x0d, 0x64, 0x0d, 0xf5, 0x8d, 0x78, 0x76, 0x6c, 0x08, 0xc0, 0x37,
                                                   0xa3, 0x4a, 0x8b, 0x53, 0xc9, 0xd0, 0x1e, 0xf0, 0x45, 0x2d, 0x75,
                                                   0xb6, 0x5e, 0xb5, 0x25, 0x20, 0xe9, 0x6b, 0x01, 0xe6, 0x59};
    EXPECT_EQ(tag, expected);
}

// A setting file is outside bytes: anything but a canonical Argon2id string with an affordable
// cost is refused before any hashing starts.
TEST(PasswordHash, RefusesMalformedAndUnaffordableStrings) {
    const std::string salt = "AAECAwQFBgcICQoLDA0ODw"; // 16 bytes
    const std::string hash =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw"; // 64
    const auto with = [&](const std::string& parameters) {
        return "$argon2id$v=19$" + parameters + "$" + salt + "$" + hash;
    };
    ASSERT_TRUE(kio::ParsePasswordHash(with("m=65536,t=2,p=1")));
    ASSERT_TRUE(kio::ParsePasswordHash(with("m=1048576,t=4,p=16"))) << "the ceiling itself";

    const std::string cases[] = {
        "",
        "123",
        "$argon2i$v=19$m=65536,t=2,p=1$" + salt + "$" + hash,
        "$argon2d$v=19$m=65536,t=2,p=1$" + salt + "$" + hash,
        "$argon2id$v=16$m=65536,t=2,p=1$" + salt + "$" + hash,
        "$argon2id$m=65536,t=2,p=1$" + salt + "$" + hash,
        with("t=2,m=65536,p=1"),
        with("m=065536,t=2,p=1"),
        with("m=65536,t=+2,p=1"),
        with("m=65536,t=2"),
        with("m=65536,t=2,p=1,x=1"),
        with("m=4294967296,t=2,p=1"), // past 32 bits
        with("m=4294967295,t=1,p=1"), // 4 TiB
        with("m=2097152,t=1,p=1"),    // 2 GiB
        with("m=1048576,t=5,p=1"),    // more work than libsodium's costliest preset
        with("m=65536,t=4294967295,p=1"),
        with("m=65536,t=0,p=1"),
        with("m=65536,t=2,p=0"),
        with("m=65536,t=2,p=17"),
        with("m=15,t=2,p=2"),                                               // fewer than 8 KiB per lane
        "$argon2id$v=19$m=65536,t=2,p=1$AAECAwQFBg$" + hash,                // 7 bytes of salt
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$AAECAwQFBgcICQoLDA0O", // 15 bytes of hash
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$" + hash + "QA",       // 65 bytes of hash
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "==$" + hash,            // padding
        "$argon2id$v=19$m=65536,t=2,p=1$AAECAwQFBgcICQoLDA0ODx$" + hash,    // stray bits
        "$argon2id$v=19$m=65536,t=2,p=1$AAECAwQFBgcICQoLDA0OD$" + hash,     // a lone sixth of a byte
        "$argon2id$v=19$m=65536,t=2,p=1$AAECAwQFBgcICQoLDA0O-w$" + hash,    // URL-safe alphabet
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$" + hash + "$",
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$" + hash + " ",
        "$argon2id$v=19$m=65536,t=2,p=1$" + salt,
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(kio::ParsePasswordHash(text)) << text;
        EXPECT_FALSE(kio::VerifyPassword(text, "123")) << text;
    }
}

} // namespace
