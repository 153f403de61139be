// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/setting_values.h"

#include <cstdint>

namespace {

// Turns the text of a setting into a signed 32-bit number, by a hexadecimal path after "$" and a
// decimal path otherwise. Either path gives nothing as soon as a character does not fit, and
// HexDigit's -1 is how the hexadecimal one learns of it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> SettingNumber(std::string_view value) {
    if (!value.empty() && value.front() == '$') {
        value.remove_prefix(1);
        if (value.empty() || value.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        for (char c : value) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            bits = bits << 4 | std::uint32_t(digit);
        }
        return std::int32_t(bits);
    }
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    if (value.empty())
        return std::nullopt;
    // The negative side reaches one further, so "-2147483648" is read and "2147483648" is not.
    // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the text
    // is.
    const std::int64_t limit = negative ? -std::int64_t(INT32_MIN) : INT32_MAX;
    std::int64_t magnitude = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return std::int32_t(negative ? -magnitude : magnitude);
}
