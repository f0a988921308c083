/*
 * Checks and trims the text of a lot size and of a rate before it is used as a number.
 */
#include "RateFields.h"

#include <charconv>

namespace kio {

std::optional<std::int64_t> ReadQuantity(std::string_view text) {
    std::int64_t quantity = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, quantity);
    // from_chars stops without an error at the first character it can't use, so "12x" is refused
    // only because end falls short of last.
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != last || quantity < 1)
        return std::nullopt;
    return quantity;
}

std::string_view RateNumberText(const RateField& field, std::string_view text) {
    if (!field.percent || !text.ends_with('%')) {
        return text;
    }
    text.remove_suffix(1);
    // "20 %" becomes "20", and "%" alone becomes empty text.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace kio
