#pragma once
// Numbers as scripts and command lines write them, read the same on every toolchain (the web
// build's C++ library has no floating-point from_chars).
#include <cstdint>
#include <optional>
#include <string_view>

namespace bw::runner {

// Plain decimals only: `0.5`, `-3`, `.25`. No `+`, exponents, nan or inf, so `+` can mark an
// offset after a name. The nearest double, as a correctly rounding reader gives it.
std::optional<double> parseDecimal(std::string_view text);

// Digits only, within 64 bits.
std::optional<std::uint64_t> parseWhole(std::string_view text);

}  // namespace bw::runner
