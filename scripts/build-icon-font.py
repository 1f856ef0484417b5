#!/usr/bin/python3
"""Builds the icon font "Corvane.ttf" from the project's SVG icons with
FontForge (Debian's python3-fontforge).

    build-icon-font.py <icons.txt> <output.ttf>

icons.txt lists one glyph per line, "<hex code point> <SVG file>", the files
beside it; "#" starts a comment. Every icon is drawn on a 16 x 16 grid and
becomes a glyph one em wide sitting on the baseline."""

import os
import sys

import fontforge
import psMat

EM = 1024
ASCENT = 896


def main(listing, output):
    folder = os.path.dirname(os.path.abspath(listing))
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.fontname = "Corvane"
    font.familyname = "Corvane"
    font.fullname = "Corvane Icons"
    font.em = EM
    font.ascent = ASCENT
    font.descent = EM - ASCENT
    with open(listing, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit("%s:%d: expected '<code point> <file>'" % (listing, number))
            code = int(fields[0], 16)
            glyph = font.createChar(code, "uni%04X" % code)
            glyph.importOutlines(os.path.join(folder, fields[1]))
            # The 16-unit grid fills the em; its baseline is the grid's bottom
            # raised by the descent.
            box = glyph.boundingBox()
            if box[2] <= box[0]:
                sys.exit("%s:%d: %s has no outline" % (listing, number, fields[1]))
            glyph.width = EM
            glyph.removeOverlap()
            glyph.correctDirection()
    font.generate(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
