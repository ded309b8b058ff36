#include "runner/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bw::runner {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    const std::size_t dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;

    // Digits and a power of ten that are both exact give the correctly rounded value in one
    // division; that covers every number a script holds.
    std::uint64_t mantissa = 0;
    bool exact = fraction.size() < std::size(kExactTens);
    for (std::string_view part : {whole, fraction})
        for (char c : part) {
            if (!exact) break;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            exact = mantissa < kExactMantissa;
        }
    double value = 0;
    if (exact) {
        value = static_cast<double>(mantissa) / kExactTens[fraction.size()];
    } else {
        // Both C libraries round strtod correctly; the text is plain, so no locale comes in.
        const std::string copy(body);
        value = std::strtod(copy.c_str(), nullptr);
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::uint64_t> parseWhole(std::string_view text) {
    if (text.empty() || !allDigits(text)) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace bw::runner
