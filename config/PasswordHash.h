#pragma once
// Argon2id password hashes as PHC strings: "$argon2id$v=19$m=65536,t=2,p=1$SALT$HASH", salt and
// hash in base64 without padding, the strings libsodium's crypto_pwhash_str writes. They are
// computed with libgcrypt, which Debian ships for Linux and for mingw-w64 alike, so a hash set on
// one system verifies on the other and the hashes written by earlier kio versions still verify.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kio {

struct Argon2idCost {
    std::uint32_t memoryKiB = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;

    friend bool operator==(const Argon2idCost&, const Argon2idCost&) = default;
};

// libsodium's interactive limits, which kio has always hashed with: 64 MiB, 2 passes, 1 lane.
inline constexpr Argon2idCost kInteractiveCost{65536, 2, 1};

// What a stored hash may ask of a check. A setting file is outside bytes: a planted cost must
// not make the check take minutes or all the memory. The ceiling is libsodium's costliest
// preset (1 GiB, 4 passes), far above what kio writes.
inline constexpr std::uint32_t kMaxHashMemoryKiB = 1U << 20U;
inline constexpr std::uint64_t kMaxHashWorkKiB = std::uint64_t{4} * kMaxHashMemoryKiB; // passes × memory
inline constexpr std::uint32_t kMaxHashLanes = 16;
inline constexpr std::size_t kMinSaltBytes = 8;
inline constexpr std::size_t kMaxSaltBytes = 64;
inline constexpr std::size_t kMinHashBytes = 16;
inline constexpr std::size_t kMaxHashBytes = 64;

struct PasswordHash {
    Argon2idCost cost;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// The parts of a PHC string; nothing unless it is Argon2id version 19 written canonically
// (decimals without leading zeros, base64 without padding or stray bits, parameters in the
// order m, t, p) with a cost, salt and hash within the bounds above.
std::optional<PasswordHash> ParsePasswordHash(std::string_view text);

std::string FormatPasswordHash(const PasswordHash& hash);

// The Argon2id tag of RFC 9106 over the password and salt, with an optional secret and
// associated data, filling the whole tag; false when libgcrypt refuses or runs out of memory.
bool DeriveArgon2id(const Argon2idCost& cost, std::string_view password, std::span<const std::uint8_t> salt,
                    std::span<const std::uint8_t> secret, std::span<const std::uint8_t> associated,
                    std::span<std::uint8_t> tag);

// A new hash string with a fresh random 16-byte salt and a 32-byte hash; nothing when hashing
// fails (no memory).
std::optional<std::string> HashPassword(std::string_view password, const Argon2idCost& cost = kInteractiveCost);

// True only when the string is a hash ParsePasswordHash takes and the password gives its hash.
bool VerifyPassword(std::string_view hash, std::string_view password);

} // namespace kio
