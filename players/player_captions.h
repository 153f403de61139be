// SPDX-License-Identifier: GPL-3.0-or-later
// The captions a player gives the mode and track labels, joined from text and decimal numbers
// in a fixed buffer with no string built for them. A longer caption is cut off, as the label
// would cut it anyway.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

class TCaptionText {
public:
    TCaptionText() = default;
    TCaptionText(std::string_view text) { *this << text; }
    TCaptionText& operator<<(std::string_view text) {
        const std::size_t n = std::min(text.size(), sizeof text_ - size_);
        std::copy_n(text.data(), n, text_ + size_);
        size_ += n;
        return *this;
    }
    TCaptionText& operator<<(unsigned long long number) {
        const auto [end, error] = std::to_chars(text_ + size_, text_ + sizeof text_, number);
        if (error == std::errc())
            size_ = std::size_t(end - text_);
        return *this;
    }
    operator std::string_view() const { return {text_, size_}; }

private:
    char text_[256]; // a file name without its folder fits
    std::size_t size_ = 0;
};

// A player's mode as its two labels show it.
struct TPlayerCaptions {
    TCaptionText Mode;
    TCaptionText Track;
};
