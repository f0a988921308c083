/*
 * Makes and checks Argon2id password hash strings. HashPassword draws a salt, derives a tag and
 * formats both with the cost; VerifyPassword parses such a string, derives again with the stored
 * cost and salt, and compares the tags. Parsing bounds the cost and sizes before any derivation
 * starts, so a stored string cannot ask for unlimited work. Both directions share DeriveArgon2id,
 * and libgcrypt is set up on the first call that needs it.
 */
#include "PasswordHash.h"

#include "SecretInput.h"

#include <gcrypt.h>

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace kio {
namespace {

constexpr std::string_view kPrefix = "$argon2id$v=19$";
constexpr std::size_t kNewSaltBytes = 16;
constexpr std::size_t kNewHashBytes = 32;
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Notes for a system administrator stay out of a shop user's terminal: on Windows the entropy
// gatherer says that disk statistics are off ("run 'diskperf -y'"). Warnings and errors show.
void LogProblemsOnly(void*, int level, const char* format, va_list arguments) {
    // GCRY_LOG_DEBUG is numerically above the warning and error levels, so the threshold alone
    // would let debug messages through.
    if (level >= GCRY_LOG_WARN && level != GCRY_LOG_DEBUG) {
        std::fputs("libgcrypt: ", stderr);
        std::vfprintf(stderr, format, arguments);
    }
}

// Once per process, on first use only: the window's start-up does not pay for it.
bool GcryptReady() {
    // The static's initialiser runs once even when threads arrive together, and a failure is
    // remembered as well: later calls return false without trying again.
    static const bool ready = [] {
        if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
            return false; // an older library than the one built against
        }
        gcry_set_log_handler(LogProblemsOnly, nullptr);
        // Skipped when something else in the process has already finished the library's set-up,
        // which must not be done twice.
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) == 0) {
            // Secure memory would need locked pages and warns without them; the password
            // buffers are kio's own and wiped after use.
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    return ready;
}

// Collects bytes in bits and emits a digit for every six; count is how many low bits still wait,
// and older bits above them are masked off. The single byte 0xFF gives 63 ('/') and leaves two
// bits, which are shifted up to 48 ('w'): "/w".
std::string Base64(std::span<const std::uint8_t> bytes) {
    std::string text;
    std::uint32_t bits = 0;
    int count = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8U) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += kBase64Digits[(bits >> static_cast<unsigned>(count)) & 63U];
        }
    }
    if (count > 0) {
        text += kBase64Digits[(bits << static_cast<unsigned>(6 - count)) & 63U];
    }
    return text;
}

// Only the canonical form: no padding, and the bits past the last whole byte zero.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
    // Four digits carry three bytes, so one digit left over would hold only six bits, too few for
    // a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const std::size_t digit = kBase64Digits.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        // At most six bits wait when six more arrive, so twelve are enough to keep.
        bits = ((bits << 6U) | static_cast<std::uint32_t>(digit)) & 0xFFFU;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> static_cast<unsigned>(count)));
        }
    }
    // Bits left after the last byte must be zero, or several texts would decode to the same bytes:
    // "/w" gives 0xFF, while "/x" leaves a 1 and is refused.
    if ((bits & ((1U << static_cast<unsigned>(count)) - 1U)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

// Takes "NAME=DECIMAL" off the front of the text; a decimal has no sign and no leading zero.
std::optional<std::uint32_t> TakeParameter(std::string_view& text, std::string_view nameAndEquals) {
    if (!text.starts_with(nameAndEquals)) {
        return std::nullopt;
    }
    text.remove_prefix(nameAndEquals.size());
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const auto length = static_cast<std::size_t>(end - text.data());
    // The error covers a missing number and one too large for 32 bits. A lone "0" passes here,
    // "02" does not.
    if (error != std::errc() || (length > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    text.remove_prefix(length);
    return value;
}

bool TakeSeparator(std::string_view& text, char separator) {
    if (!text.starts_with(separator)) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The product is taken in 64 bits: 4096 passes over 1048576 KiB would wrap to 0 in 32 bits and
// pass. Argon2 itself needs at least 8 KiB for each lane.
bool Affordable(const Argon2idCost& cost) {
    return cost.lanes >= 1 && cost.lanes <= kMaxHashLanes && cost.passes >= 1 &&
           cost.memoryKiB >= std::uint64_t{8} * cost.lanes && cost.memoryKiB <= kMaxHashMemoryKiB &&
           std::uint64_t{cost.passes} * cost.memoryKiB <= kMaxHashWorkKiB;
}

// Compares in a time that does not depend on where the bytes differ.
bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differences are gathered over the full length instead of stopping at the first; volatile
    // keeps the compiler from adding an early exit.
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
    }
    return difference == 0;
}

} // namespace

std::optional<PasswordHash> ParsePasswordHash(std::string_view text) {
    if (!text.starts_with(kPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kPrefix.size());
    PasswordHash parsed;
    const auto memory = TakeParameter(text, "m=");
    // Each step runs only if the one before succeeded, so a value in lanes proves that memory and
    // passes hold one too.
    const auto passes = memory && TakeSeparator(text, ',') ? TakeParameter(text, "t=") : std::nullopt;
    const auto lanes = passes && TakeSeparator(text, ',') ? TakeParameter(text, "p=") : std::nullopt;
    if (!lanes || !TakeSeparator(text, '$')) {
        return std::nullopt;
    }
    parsed.cost = {*memory, *passes, *lanes};
    // Splits at the first '$'; a further one would land in the hash part, where FromBase64 refuses
    // it as no digit.
    const std::size_t split = text.find('$');
    if (split == std::string_view::npos) {
        return std::nullopt;
    }
    auto salt = FromBase64(text.substr(0, split));
    auto hash = FromBase64(text.substr(split + 1));
    if (!salt || !hash || !Affordable(parsed.cost) || salt->size() < kMinSaltBytes || salt->size() > kMaxSaltBytes ||
        hash->size() < kMinHashBytes || hash->size() > kMaxHashBytes) {
        return std::nullopt;
    }
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

// Checks nothing itself: a cost or length outside the bounds gives a string that ParsePasswordHash
// will not take back.
std::string FormatPasswordHash(const PasswordHash& hash) {
    return std::string(kPrefix) + "m=" + std::to_string(hash.cost.memoryKiB) +
           ",t=" + std::to_string(hash.cost.passes) + ",p=" + std::to_string(hash.cost.lanes) + "$" +
           Base64(hash.salt) + "$" + Base64(hash.hash);
}

bool DeriveArgon2id(const Argon2idCost& cost, std::string_view password, std::span<const std::uint8_t> salt,
                    std::span<const std::uint8_t> secret, std::span<const std::uint8_t> associated,
                    std::span<std::uint8_t> tag) {
    if (!GcryptReady()) {
        return false;
    }
    // libgcrypt wants tag length, passes, memory, lanes; the string form puts memory before
    // passes.
    const std::array<unsigned long, 4> parameters = {static_cast<unsigned long>(tag.size()), cost.passes,
                                                     cost.memoryKiB, cost.lanes};
    // An empty password still needs an address.
    const char* passwordBytes = password.empty() ? "" : password.data();
    gcry_kdf_hd_t handle = nullptr;
    if (gcry_kdf_open(&handle, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, parameters.data(), parameters.size(), passwordBytes,
                      password.size(), salt.data(), salt.size(), secret.data(), secret.size(), associated.data(),
                      associated.size()) != 0) {
        return false;
    }
    // No thread operations: the lanes are computed one after the other.
    const bool derived = gcry_kdf_compute(handle, nullptr) == 0 && gcry_kdf_final(handle, tag.size(), tag.data()) == 0;
    // Runs whether or not the derivation worked, as the handle is open from here back to the
    // successful gcry_kdf_open.
    gcry_kdf_close(handle);
    return derived;
}

std::optional<std::string> HashPassword(std::string_view password, const Argon2idCost& cost) {
    // Must come before gcry_randomize, which needs the library set up. The second check inside
    // DeriveArgon2id only reads the remembered result.
    if (!GcryptReady()) {
        return std::nullopt;
    }
    // The hash is sized now because its length tells DeriveArgon2id how long a tag to make.
    PasswordHash made{cost, std::vector<std::uint8_t>(kNewSaltBytes), std::vector<std::uint8_t>(kNewHashBytes)};
    gcry_randomize(made.salt.data(), made.salt.size(), GCRY_STRONG_RANDOM);
    if (!DeriveArgon2id(cost, password, made.salt, {}, {}, made.hash)) {
        return std::nullopt;
    }
    return FormatPasswordHash(made);
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    const std::optional<PasswordHash> stored = ParsePasswordHash(hash);
    if (!stored) {
        return false;
    }
    std::array<std::uint8_t, kMaxHashBytes> computed{};
    // The tag must have the stored length exactly: Argon2 mixes the length into its result, so a
    // longer tag cut short would not match. Parsing has capped that length at kMaxHashBytes, which
    // keeps the span inside the array.
    const std::span<std::uint8_t> tag(computed.data(), stored->hash.size());
    const bool same = DeriveArgon2id(stored->cost, password, stored->salt, {}, {}, tag) && SameBytes(tag, stored->hash);
    // The comparison is finished before the buffer is wiped, and the wipe happens for a match and
    // a mismatch alike.
    WipeSecret(computed.data(), computed.size());
    return same;
}

} // namespace kio
