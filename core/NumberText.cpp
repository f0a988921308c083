#include "NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace kio {

namespace {

constexpr int kScreenPrecision = 15;
constexpr int kListDecimals = 1;

std::string ToChars(double magnitude, std::chars_format format, int precision) {
    // Room for the 309 integer digits of the largest value and a few decimals.
    std::array<char, 512> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format, precision);
    return {buffer.data(), result.ptr};
}

std::string NonFiniteText(double value) {
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

// True when a positive finite value lies exactly halfway between two multiples of 10^-decimals
// (decimals may be negative). With the value as m * 2^e, m odd, the value times 10^decimals is
// m * 5^decimals * 2^(e + decimals), whose fraction is exactly one half only when e + decimals
// is -1 and, for negative decimals, 5^-decimals divides m.
bool IsTie(double magnitude, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;

    if (exponent != -decimals - 1)
        return false;
    std::uint64_t power = 1;
    for (int k = 0; k < -decimals; ++k) {
        if (power > mantissa)
            return false;
        power *= 5;
    }
    return mantissa % power == 0;
}

// Adds one unit in the last place of a digit string (a '.' is stepped over). Returns true when
// the carry runs off the front, that is when the digits were all nines and are now all zeros.
bool IncrementDigits(std::string& digits) {
    for (std::size_t at = digits.size(); at-- > 0;) {
        char& digit = digits[at];
        if (digit == '.')
            continue;
        if (digit != '9') {
            ++digit;
            return false;
        }
        digit = '0';
    }
    return true;
}

// A positive value rounded to a number of significant digits: digits d1 d2 ... and the decimal
// exponent of d1.
struct Significand {
    std::string digits;
    int exponent = 0;
};

Significand ScientificDigits(double magnitude, int precision) {
    const std::string text = ToChars(magnitude, std::chars_format::scientific, precision);
    const auto e = text.find('e');
    Significand result;
    std::copy_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e), std::back_inserter(result.digits),
                 [](char c) { return c != '.'; });
    result.exponent = std::atoi(text.c_str() + e + 1);
    return result;
}

// to_chars rounds correctly, but an exact tie may go to even; ties here go away from zero.
// A tie has exactly one digit more than is kept, so that longer text is exact and is rounded up by hand.
Significand RoundSignificant(double magnitude, int digitCount) {
    Significand longer = ScientificDigits(magnitude, digitCount);
    if (!IsTie(magnitude, digitCount - 1 - longer.exponent))
        return ScientificDigits(magnitude, digitCount - 1);
    longer.digits.pop_back();
    if (IncrementDigits(longer.digits)) {
        longer.digits.insert(0, 1, '1');
        longer.digits.pop_back();
        ++longer.exponent;
    }
    return longer;
}

__extension__ using Wide = unsigned __int128; // GCC and clang, on Linux and with mingw-w64

constexpr int kWidePowers = 23;
constexpr std::array<Wide, kWidePowers> kWidePowersOfTen = [] {
    std::array<Wide, kWidePowers> powers{};
    Wide power = 1;
    for (Wide& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// A place in front, the 15 digits of a screen number, and room behind them for copies of a
// constant size.
using ScreenDigits = std::array<char, 1 + std::size_t{2} * kScreenPrecision>;

constexpr std::string_view kDigitPairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 8 decimal digits of a value below 10^8, leading zeros included. The value over
// 10^6 as a fraction of 32 bits, rounded up, gives a pair of digits a multiplication, without
// divisions: the rounding's error stays below what would change a digit (checked for every
// value).
void PutEightDigits(std::uint32_t value, char* out) {
    constexpr std::uint64_t kScale = ((std::uint64_t{1} << 48) + 999'999) / 1'000'000;
    constexpr std::uint64_t kFraction = 0xFFFF'FFFF;
    std::uint64_t scaled = (std::uint64_t{value} * kScale >> 16) + 1;
    // Written out: the compiler keeps a loop of four, at twice the instructions.
    const auto pair = [&scaled](char* at) {
        std::memcpy(at, kDigitPairs.data() + 2 * (scaled >> 32), 2);
        scaled = (scaled & kFraction) * 100;
    };
    pair(out);
    pair(out + 2);
    pair(out + 4);
    pair(out + 6);
}

// The rounding to 15 significant digits in exact integer arithmetic, for the values the screen
// shows most (from about 1e-8 to 1e15). With the value as m / 2^shift, m * 10^k >> shift is the
// value times 10^k without its fraction, and the bits shifted out are the fraction, so a tie
// is seen exactly. The digits go into the buffer after its place in front and the decimal
// exponent of the first is returned; nothing outside that range.
std::optional<int> ExactSignificant(double magnitude, ScreenDigits& digits) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    const int shift = 1075 - biasedExponent;
    constexpr int kMostShift = 80;
    if (biasedExponent == 0 || shift <= 0 || shift > kMostShift)
        return std::nullopt;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    constexpr std::uint64_t kLeast = 100'000'000'000'000; // the smallest 15-digit number
    constexpr std::uint64_t kBeyond = kLeast * 10;
    // floor(log10(2) * binary exponent), off by one at most; the loop corrects it.
    int exponent = ((52 - shift) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = kScreenPrecision - 1 - exponent;
        if (k < 0 || k >= kWidePowers)
            return std::nullopt;
        // In halves: the lowest bit is the fraction's first, which is set for a fraction of a half
        // or more.
        const Wide halves = (Wide{mantissa} * kWidePowersOfTen[static_cast<std::size_t>(k)]) >> (shift - 1);
        const Wide whole = halves >> 1;
        if (whole >= kBeyond) {
            ++exponent;
            continue;
        }
        if (whole < kLeast) {
            --exponent;
            continue;
        }
        // A fraction of a half or more rounds up: ties go away from zero.
        auto rounded = static_cast<std::uint64_t>(whole) + static_cast<std::uint64_t>(halves & 1);
        if (rounded == kBeyond) {
            rounded = kLeast;
            ++exponent;
        }
        // Into the buffer in halves of 8 digits, the first one's leading zero in the place in
        // front: a string and 15 divisions of the whole by ten were most of the time here.
        constexpr std::uint64_t kHalf = 100'000'000;
        PutEightDigits(static_cast<std::uint32_t>(rounded / kHalf), digits.data());
        if (const auto low = static_cast<std::uint32_t>(rounded % kHalf); low == 0) // a short value: 12.5, 3
            std::memset(digits.data() + 8, '0', 8);
        else
            PutEightDigits(low, digits.data() + 8);
        return exponent;
    }
    return std::nullopt;
}

// A point, 22 decimals and the 20 digits of the largest whole part that fits.
using FixedBuffer = std::array<char, 64>;

// The text of a value below 2^53 rounded to the decimals (at most 22) in exact integer
// arithmetic, as ExactSignificant does, in the buffer; nothing for a larger or very small value,
// or one with too many digits.
std::optional<std::string_view> ExactFixed(double magnitude, int decimals, FixedBuffer& buffer) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>(bits >> 52);
    const int shift = 1075 - biasedExponent;
    constexpr int kMostShift = 100;
    if (biasedExponent == 0 || shift <= 0 || shift > kMostShift || decimals >= kWidePowers)
        return std::nullopt;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    // In halves, as ExactSignificant does.
    const Wide halves = (Wide{mantissa} * kWidePowersOfTen[static_cast<std::size_t>(decimals)]) >> (shift - 1);
    const Wide whole = halves >> 1;
    if (whole >= std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    // A fraction of a half or more rounds up: ties go away from zero.
    auto rounded = static_cast<std::uint64_t>(whole) + static_cast<std::uint64_t>(halves & 1);
    // Digits from the last, two at a time: the decimals, the point, then the integer part (at
    // least "0").
    char* first = buffer.data() + buffer.size();
    const auto putPair = [&first](std::uint64_t pair) {
        first -= 2;
        std::memcpy(first, kDigitPairs.data() + 2 * pair, 2);
    };
    int left = decimals;
    for (; left >= 2; left -= 2, rounded /= 100)
        putPair(rounded % 100);
    if (left == 1) {
        *--first = static_cast<char>('0' + static_cast<int>(rounded % 10));
        rounded /= 10;
    }
    *--first = '.';
    for (; rounded >= 100; rounded /= 100)
        putPair(rounded % 100);
    if (rounded >= 10)
        putPair(rounded);
    else
        *--first = static_cast<char>('0' + static_cast<int>(rounded));
    return std::string_view(first, static_cast<std::size_t>(buffer.data() + buffer.size() - first));
}

// decimals >= 1, so the text always keeps its decimal point.
std::string RoundFixed(double magnitude, int decimals) {
    FixedBuffer buffer;
    if (const auto exact = ExactFixed(magnitude, decimals, buffer))
        return std::string(*exact);
    if (magnitude == 0.0 || !IsTie(magnitude, decimals))
        return ToChars(magnitude, std::chars_format::fixed, decimals);
    std::string text = ToChars(magnitude, std::chars_format::fixed, decimals + 1);
    text.pop_back();
    if (IncrementDigits(text))
        text.insert(0, 1, '1');
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// White space as the C library's strtod skips it.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest number at the front of a text as strtod reads it, rewritten for from_chars:
// no '+', exponent letter 'e'.
// The scanned text, in place: it is never longer than the text read (an exponent's sign or
// letter becomes at most as many characters), which is cut at kScreenNumberMaxChars.
class ScannedText {
public:
    ScannedText& operator+=(char c) {
        if (m_size < m_chars.size())
            m_chars[m_size++] = c;
        return *this;
    }
    ScannedText& operator+=(std::string_view text) {
        for (const char c : text)
            *this += c;
        return *this;
    }
    const char* data() const { return m_chars.data(); }
    std::size_t size() const { return m_size; }
    char front() const { return m_chars.front(); }
    operator std::string_view() const { return {m_chars.data(), m_size}; } // NOLINT(google-explicit-constructor)

private:
    std::array<char, kScreenNumberMaxChars + 1> m_chars{};
    std::size_t m_size = 0;
};

struct ScannedNumber {
    ScannedText text;
    std::size_t end = 0; // where the number ends in the scanned text
    bool negativeExponent = false;
};

std::optional<ScannedNumber> ScanNumber(std::string_view text, std::size_t pos) {
    ScannedNumber number;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            number.text += '-';
        ++pos;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !seenPoint)
            seenPoint = true;
        else if (IsDigit(c))
            seenDigit = true;
        else
            break;
        number.text += c;
    }
    if (!seenDigit)
        return std::nullopt;

    // An exponent letter counts only with at least one digit after it.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
        std::size_t after = pos + 1;
        if (after < text.size() && (text[after] == '+' || text[after] == '-'))
            number.negativeExponent = text[after++] == '-';
        if (after < text.size() && IsDigit(text[after])) {
            number.text += number.negativeExponent ? "e-" : "e";
            for (; after < text.size() && IsDigit(text[after]); ++after)
                number.text += text[after];
            pos = after;
        } else {
            number.negativeExponent = false;
        }
    }
    number.end = pos;
    return number;
}

// A number in the scanned form (an optional '-', digits with at most one '.', an optional
// exponent "e" or "e-" with digits) whose digits make a whole number of at most 53 bits and
// whose power of ten is at most 22 either way is that whole number times or over a power of
// ten, both held exactly: one correctly rounded operation gives what from_chars gives, at a
// fraction of its cost. Nothing for any other number or text.
std::optional<double> ExactlyScaled(std::string_view number) {
    constexpr std::uint64_t kMostExact = std::uint64_t{1} << 53;
    static constexpr std::array<double, 23> kPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMostPower = 22;
    constexpr int kFarBeyond = 1000; // beyond any power the digits can bring back into range
    const bool negative = number.starts_with('-');
    std::size_t pos = negative ? 1 : 0;
    std::uint64_t whole = 0;
    int power = 0;
    bool point = false;
    bool digit = false;
    for (; pos < number.size() && number[pos] != 'e'; ++pos) {
        if (number[pos] == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(number[pos]))
            return std::nullopt;
        digit = true;
        whole = whole * 10 + static_cast<std::uint64_t>(number[pos] - '0');
        if (whole > kMostExact)
            return std::nullopt;
        power -= point ? 1 : 0;
    }
    if (!digit)
        return std::nullopt;
    if (pos < number.size()) {
        ++pos; // the 'e'
        const bool negativeExponent = pos < number.size() && number[pos] == '-';
        pos += negativeExponent ? 1 : 0;
        if (pos == number.size())
            return std::nullopt;
        int exponent = 0;
        for (; pos < number.size(); ++pos) {
            if (!IsDigit(number[pos]))
                return std::nullopt;
            exponent = exponent * 10 + (number[pos] - '0');
            if (exponent > kFarBeyond)
                return std::nullopt;
        }
        power += negativeExponent ? -exponent : exponent;
    }
    if (power < -kMostPower || power > kMostPower)
        return std::nullopt;
    const auto value = static_cast<double>(whole);
    const double scaled = power < 0 ? value / kPowers[static_cast<std::size_t>(-power)]
                                    : value * kPowers[static_cast<std::size_t>(power)];
    return negative ? -scaled : scaled;
}

// The largest values are written 1.79769313486232e+308, just beyond the range. That text and
// anything up to it read as the largest value, so every finite value that is written reads back.
// "Up to it" as a long double of 64 significant bits tells it: a text that rounds to no more than
// that text does, which is exactly a text of at most this integer, the halfway point to the next
// long double (a tie rounds to the lower, even one). Comparing digits gives that on every system;
// mingw's from_chars for long double refuses the text.
constexpr std::string_view kLargestTextBound =
    "179769313486232000007901799799063854641384311937013395898824512144883751569496820876062848676938"
    "856859693575463128209005888137074358619650493767580113002422327188427482120531653246673873418037"
    "483523085945907861047951479655159846924153226791647810833890397815072859277715182804696406750912"
    "063335860073486352384";

// The number's magnitude (the scanned form: optional '-', digits with at most one '.', an
// optional exponent "e" or "e-" with digits) compared with kLargestTextBound.
bool IsUpToLargestText(std::string_view number) {
    if (number.starts_with('-'))
        number.remove_prefix(1);
    const std::size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = number.substr(e + 1);
        const bool negative = power.starts_with('-');
        if (negative)
            power.remove_prefix(1);
        for (const char c : power)
            exponent = std::min(exponent * 10 + (c - '0'), 1LL << 40); // far beyond any digit count
        if (negative)
            exponent = -exponent;
    }
    // The value is digits * 10^(exponent - decimals), the digits without leading zeros.
    std::string digits;
    const std::size_t point = mantissa.find('.');
    for (const char c : mantissa) {
        if (c != '.' && (c != '0' || !digits.empty()))
            digits += c;
    }
    if (digits.empty())
        return true;
    const auto decimals = static_cast<long long>(point == std::string_view::npos ? 0 : mantissa.size() - point - 1);
    const long long integerDigits = static_cast<long long>(digits.size()) + exponent - decimals;
    const auto boundDigits = static_cast<long long>(kLargestTextBound.size());
    if (integerDigits != boundDigits)
        return integerDigits < boundDigits;
    // Same number of integer digits: the first difference decides; digits beyond the bound's
    // count are below its units, so only a non-zero one makes the value larger.
    const std::string_view head = std::string_view(digits).substr(0, kLargestTextBound.size());
    const int order = head.compare(kLargestTextBound.substr(0, head.size()));
    if (order != 0)
        return order < 0;
    return digits.find_first_not_of('0', head.size()) == std::string::npos;
}

// A scanned number as from_chars reads it, with the values beyond the range as the rule says.
std::optional<double> ReadScanned(std::string_view number, bool negativeExponent) {
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // The digits before the exponent (31 characters at most) lie well inside the range, so
        // only the exponent's sign tells whether the value is too large or too small to hold.
        if (negativeExponent)
            return 0.0; // too small: zero, which the rule below may refuse
        if (IsUpToLargestText(number))
            return std::copysign(std::numeric_limits<double>::max(), number.front() == '-' ? -1.0 : 1.0);
        return std::nullopt;
    }
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::string FormatListCell(double value) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    std::string text = RoundFixed(std::fabs(value), kListDecimals);
    // Negative zero shows as 0.0; a negative value that rounds to zero keeps its sign, as printf writes it.
    if (value < 0)
        text.insert(0, 1, '-');
    return text;
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

void AppendFixed(std::string& text, double value, int decimals) {
    if (!std::isfinite(value)) {
        text += NonFiniteText(value);
        return;
    }
    decimals = std::max(decimals, 1);
    FixedBuffer buffer;
    std::string rounded; // only when exact arithmetic cannot give the text
    std::string_view digits;
    if (const auto exact = ExactFixed(std::fabs(value), decimals, buffer)) {
        digits = *exact;
    } else {
        rounded = RoundFixed(std::fabs(value), decimals);
        digits = rounded;
    }
    if (value < 0 && digits.find_first_not_of("0.") != std::string_view::npos)
        text += '-';
    text += digits;
}

std::string_view ScreenNumberText(double value, ScreenNumberBuffer& buffer) {
    if (value == 0.0) { // the times of the passes a job leaves out: common
        buffer[0] = '0';
        return {buffer.data(), 1};
    }
    if (!std::isfinite(value)) {
        const std::string_view text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
        std::copy(text.begin(), text.end(), buffer.begin());
        return {buffer.data(), text.size()};
    }

    // The 15 digits, with room behind them: runs of them are copied 15 bytes at a time, a
    // copy of a constant size without a call, and only the part that counts is kept.
    ScreenDigits digitBuffer{};
    int exponent = 0;
    if (const auto exact = ExactSignificant(std::fabs(value), digitBuffer)) {
        exponent = *exact;
    } else {
        const Significand rounded = RoundSignificant(std::fabs(value), kScreenPrecision);
        std::copy(rounded.digits.begin(), rounded.digits.end(), digitBuffer.begin() + 1);
        exponent = rounded.exponent;
    }
    const std::string_view digits(digitBuffer.data() + 1, kScreenPrecision);
    std::size_t significantCount = kScreenPrecision; // the first digit is never 0
    while (digits[significantCount - 1] == '0')
        --significantCount;
    const std::string_view significant = digits.substr(0, significantCount);
    char* out = buffer.data();
    // Within the buffers: a digit run starts at most 15 digits in and is written at most 17
    // characters into the text (sign, 15 digits, point), which has room for 15 more.
    const auto put = [&out](std::string_view run) {
        std::memcpy(out, run.data(), kScreenPrecision);
        out += run.size();
    };
    if (value < 0)
        *out++ = '-';
    if (exponent < -4 || exponent >= kScreenPrecision) {
        *out++ = significant.front();
        if (significant.size() > 1) {
            *out++ = '.';
            put(significant.substr(1));
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        // At least three digits; a double's exponent has no more.
        const int power = std::abs(exponent);
        *out++ = static_cast<char>('0' + power / 100);
        *out++ = static_cast<char>('0' + power / 10 % 10);
        *out++ = static_cast<char>('0' + power % 10);
    } else if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        put(digits.substr(0, integerDigits));
        if (significant.size() > integerDigits) {
            *out++ = '.';
            put(significant.substr(integerDigits));
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        put(significant);
    }
    return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

std::string FormatScreenNumber(double value) {
    ScreenNumberBuffer buffer;
    return std::string(ScreenNumberText(value, buffer));
}

std::optional<double> ReadScreenNumber(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kScreenNumberMaxChars));
    // Most texts are already in the scanned form ("12", "-0.25"): no scan, no copy.
    if (const auto value = ExactlyScaled(text))
        return *value == 0.0 && text.front() != '0' ? std::nullopt : value;
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const char first = pos < text.size() ? text[pos] : '\0';
    while (pos < text.size() && IsCSpace(text[pos]))
        ++pos;

    const auto number = ScanNumber(text, pos);
    if (!number)
        return std::nullopt;
    pos = number->end;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos != text.size())
        return std::nullopt;

    auto value = ExactlyScaled(number->text);
    if (!value)
        value = ReadScanned(number->text, number->negativeExponent);
    if (value && *value == 0.0 && first != '0')
        return std::nullopt;
    return value;
}

} // namespace kio
