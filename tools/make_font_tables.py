#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the glyph tables of the program's two bitmap fonts as C++ sources.

The glyphs come from the public-domain misc-fixed fonts that Debian ships in xfonts-base
("Public domain font.  Share and enjoy."): 5x7 for the small font, 6x13 for "System".
The tables are committed; run this only to regenerate them:

    tools/make_font_tables.py [font folder, default /usr/share/fonts/X11/misc]

Each table holds the characters U+0000 to U+017F (ASCII, Latin-1 and Latin Extended-A) by code
point, followed by the other characters of the Windows Central European code page (1250), which
the program reads bytes in when they are not UTF-8, in the order of their code points. A
character without a glyph, and every control character, gets a hollow box. The small font is
made proportional: each glyph is cut to its ink and followed by one blank column.
"""
import gzip
import os
import struct
import sys

PCF_ACCELERATORS, PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS = 1 << 1, 1 << 2, 1 << 3, 1 << 5


class PcfFont:
    """The parts of a PCF font file needed here: font ascent and descent, and glyph bitmaps."""

    def __init__(self, path):
        self.data = gzip.open(path).read()
        if self.data[:4] != b'\x01fcp':
            sys.exit(f'{path}: not a PCF font')
        count = struct.unpack_from('<i', self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            kind, _, _, offset = struct.unpack_from('<iiii', self.data, 8 + 16 * i)
            self.tables[kind] = offset
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        offset = self.tables[kind]
        fmt = struct.unpack_from('<i', self.data, offset)[0]
        return fmt, offset + 4, ('>' if fmt & 4 else '<')

    def _read_accelerators(self):
        _, o, e = self._table(PCF_ACCELERATORS)
        self.ascent, self.descent = struct.unpack_from(e + 'ii', self.data, o + 8)

    def _read_metrics(self):
        fmt, o, e = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & 0x100:  # compressed: five bytes biased by 0x80
            n = struct.unpack_from(e + 'h', self.data, o)[0]
            for i in range(n):
                start = o + 2 + 5 * i
                self.metrics.append(tuple(b - 0x80 for b in self.data[start:start + 5]))
        else:
            n = struct.unpack_from(e + 'i', self.data, o)[0]
            for i in range(n):
                self.metrics.append(struct.unpack_from(e + 'hhhhh', self.data, o + 4 + 12 * i))

    def _read_bitmaps(self):
        fmt, o, e = self._table(PCF_BITMAPS)
        n = struct.unpack_from(e + 'i', self.data, o)[0]
        self.offsets = struct.unpack_from(e + '%di' % n, self.data, o + 4)
        self.bitmaps = o + 4 + 4 * n + 16
        self.row_pad = 1 << (fmt & 3)
        self.msb_first = bool(fmt & 8)
        if (fmt >> 4) & 3:
            sys.exit('PCF scan units other than bytes are not supported')

    def _read_encodings(self):
        _, o, e = self._table(PCF_BDF_ENCODINGS)
        self.min2, self.max2, self.min1, self.max1, _ = struct.unpack_from(e + 'hhhhh', self.data, o)
        cells = (self.max2 - self.min2 + 1) * (self.max1 - self.min1 + 1)
        self.index = struct.unpack_from(e + '%dH' % cells, self.data, o + 10)

    def glyph(self, code):
        """The glyph of a code point as rows of the font's full height (top row first), each a
        list of lit column numbers relative to the glyph origin; None when the font lacks it."""
        b1, b2 = code >> 8, code & 0xFF
        if not (self.min1 <= b1 <= self.max1 and self.min2 <= b2 <= self.max2):
            return None
        i = self.index[(b1 - self.min1) * (self.max2 - self.min2 + 1) + b2 - self.min2]
        if i == 0xFFFF:
            return None
        lsb, rsb, _, ascent, descent = self.metrics[i]
        stride = -(-((rsb - lsb + 7) // 8) // self.row_pad) * self.row_pad
        rows = [[] for _ in range(self.ascent + self.descent)]
        for r in range(ascent + descent):
            y = self.ascent - ascent + r
            if not 0 <= y < len(rows):
                continue
            base = self.bitmaps + self.offsets[i] + r * stride
            for x in range(rsb - lsb):
                byte = self.data[base + x // 8]
                bit = byte >> (7 - x % 8) if self.msb_first else byte >> (x % 8)
                if bit & 1:
                    rows[y].append(lsb + x)
        return rows


DIRECT = 0x180  # code points below this have a glyph at their own index


def extra_code_points():
    """The characters of code page 1250 beyond the directly indexed range, ascending."""
    points = set()
    for byte in range(0x80, 0x100):
        try:
            point = ord(bytes([byte]).decode('cp1250'))
        except UnicodeDecodeError:
            continue
        if point >= DIRECT:
            points.add(point)
    return sorted(points)


def build_table(font, proportional, space_advance, mono_advance):
    """Advance and row bits (bit 7 = leftmost column) for each code point of the table."""
    height = font.ascent + font.descent
    box = [[] for _ in range(height)]
    for y in range(1, font.ascent):  # hollow box from below the top row to the baseline
        box[y] = [0, 3] if 1 < y < font.ascent - 1 else [0, 1, 2, 3]
    table = []
    for point in list(range(DIRECT)) + extra_code_points():
        rows = None
        if 32 <= point < 127 or point >= 0xA0:
            rows = font.glyph(point)
        if rows is None:
            rows = box
        columns = [x for row in rows for x in row]
        if proportional:
            if columns:
                left = min(columns)
                rows = [[x - left for x in row] for row in rows]
                advance = max(columns) - left + 2
            else:
                advance = space_advance
        else:
            advance = mono_advance
        if any(x < 0 or x > 7 for row in rows for x in row):
            sys.exit(f'glyph of U+{point:04X} does not fit in eight columns')
        bits = [sum(0x80 >> x for x in set(row)) for row in rows]
        table.append((advance, bits))
    return height, font.descent, table


def describe(point):
    if 32 <= point < 127 and chr(point) not in '\\*/':
        return f"'{chr(point)}'"
    return f'{point:#x}'


def write(path, source, symbol, height, descent, table):
    lines = [
        f'// Glyph table generated by tools/make_font_tables.py from the public-domain misc-fixed',
        f'// {source} font of xfonts-base; regenerate rather than edit.',
        '#include "graphics/bitmap_font.h"',
        '',
        'namespace {',
        '',
        f'constexpr std::uint8_t kAdvance[{len(table)}] = {{',
    ]
    for start in range(0, len(table), 16):
        lines.append('    ' + ', '.join(str(a) for a, _ in table[start:start + 16]) + ',')
    lines += ['};', '', f'// {height} rows per glyph, top row first; bit 7 is the leftmost column.',
              '// clang-format off',
              f'constexpr std::uint8_t kRows[{len(table)} * {height}] = {{']
    points = list(range(DIRECT)) + extra_code_points()
    for point, (_, bits) in zip(points, table):
        lines.append(f'    /* {describe(point)} */ ' + ', '.join(f'0x{b:02X}' for b in bits) + ',')
    extras = extra_code_points()
    lines += ['};', '// clang-format on', '', f'// The glyphs from index {DIRECT} on, by code point.',
              f'constexpr char32_t kExtraCodePoints[{len(extras)}] = {{']
    for start in range(0, len(extras), 8):
        lines.append('    ' + ', '.join(f'0x{p:04X}' for p in extras[start:start + 8]) + ',')
    lines += [
        '};',
        '',
        '} // namespace',
        '',
        f'constinit const BitmapFont {symbol} = {{{height}, {descent}, kAdvance, kRows, kExtraCodePoints}};',
        '',
    ]
    with open(path, 'w') as out:
        out.write('\n'.join(lines))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/fonts/X11/misc'
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'graphics')
    small = PcfFont(os.path.join(folder, '5x7.pcf.gz'))
    write(os.path.join(root, 'font_small.cpp'), '5x7', 'kSmallFont',
          *build_table(small, proportional=True, space_advance=3, mono_advance=0))
    system = PcfFont(os.path.join(folder, '6x13.pcf.gz'))
    write(os.path.join(root, 'font_system.cpp'), '6x13', 'kSystemFont',
          *build_table(system, proportional=False, space_advance=0, mono_advance=6))


if __name__ == '__main__':
    main()
