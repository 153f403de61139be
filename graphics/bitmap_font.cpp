// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/bitmap_font.h"

#include <algorithm>
#include <cstdint>

namespace {

// Chooses a font by face name, sizes its text cell and maps characters to glyph indices.
// FontForName and CellHeight serve the canvas when it draws or measures text; the font's advance
// and row lookups then go through Glyph.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Keeps every coordinate derived from a cell far from int overflow.
constexpr std::int64_t kMaxCell = 1 << 15;

} // namespace

std::size_t BitmapFont::Glyph(char32_t c) const {
    if (c < DirectGlyphs)
        return c;
    // Binary search, so ExtraCodePoints must stay ascending.
    const auto found = std::lower_bound(ExtraCodePoints.begin(), ExtraCodePoints.end(), c);
    if (found == ExtraCodePoints.end() || *found != c)
        return 0;
    return DirectGlyphs + std::size_t(found - ExtraCodePoints.begin());
}

const BitmapFont& FontForName(std::string_view faceName) {
    if (EqualIgnoringCase(faceName, "Small font") || EqualIgnoringCase(faceName, "Small fonts"))
        return kSmallFont;
    return kSystemFont;
}

int CellHeight(const BitmapFont& font, int sizePoints, int heightPixels) {
    std::int64_t cell = font.Rows;
    // Points take precedence over pixels. Adding 36, half of 72, rounds to the nearest pixel: 6 pt
    // gives (576 + 36) / 72 = 8.
    if (sizePoints > 0)
        cell = (std::int64_t(sizePoints) * 96 + 36) / 72;
    else if (heightPixels > 0)
        cell = heightPixels;
    return int(std::min(cell, kMaxCell));
}
