#!/usr/bin/env python3
"""Writes the on-screen keyboard's key images into resources/gui/images/keyboard.

One image per key and state, named key_<up|down>_<note>_bounds_<x start>_<x end>.png,
x in pixels at 200 % from the lowest C of the folder. Every key image is as tall
as the keyboard so that all keys scale alike; the white keys leave their top
corners clear where the black keys sit, and the black keys are clear below
their body, so a click lands on the key that is drawn (the keys hit-test by
alpha). Colours are the editor's roles (resources/gui/constants.xml).

Usage: scripts/make-keyboard-images.py [output folder]
"""

import os
import struct
import sys
import zlib

FIRST_NOTE = 12  # C0; the keyboards show 48 of these notes
LAST_NOTE = 107  # B7
WHITE_W = 60
HEIGHT = 144
BLACK_W = 36
BLACK_H = 90

# Colour roles, as RGBA.
TEXT = (0xDD, 0xE1, 0xE8, 0xFF)
TEXT_DIM = (0x9A, 0xA1, 0xAD, 0xFF)
CONTROL_BG = (0x18, 0x1B, 0x21, 0xFF)
CONTROL_RING = (0x3B, 0x41, 0x4D, 0xFF)
PANEL_EDGE = (0x3A, 0x40, 0x4C, 0xFF)
BUTTON_ACTIVE = (0x3D, 0x6F, 0xA8, 0xFF)
CLEAR = (0, 0, 0, 0)

BLACK_NOTES = {1, 3, 6, 8, 10}


def is_black(note):
    return note % 12 in BLACK_NOTES


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def white_pixel(note, down):
    notch = BLACK_W // 2
    left = note > FIRST_NOTE and is_black(note - 1)
    right = note < LAST_NOTE and is_black(note + 1)
    face = BUTTON_ACTIVE if down else TEXT

    def pixel(x, y):
        if y < BLACK_H + 4 and ((left and x < notch) or (right and x >= WHITE_W - notch)):
            return CLEAR
        if x < 2 or x >= WHITE_W - 2:
            return PANEL_EDGE
        if y >= HEIGHT - 6:
            return PANEL_EDGE if down else TEXT_DIM
        return face

    return pixel


def black_pixel(down):
    face = BUTTON_ACTIVE if down else CONTROL_BG

    def pixel(x, y):
        if y >= BLACK_H:
            return CLEAR
        if x < 2 or x >= BLACK_W - 2 or y >= BLACK_H - 3:
            return CONTROL_RING
        return face

    return pixel


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "gui", "images", "keyboard")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("key_") and name.endswith(".png"):
            os.remove(os.path.join(folder, name))
    whites = 0
    for note in range(FIRST_NOTE, LAST_NOTE + 1):
        if is_black(note):
            x = whites * WHITE_W - BLACK_W // 2
            w = BLACK_W
        else:
            x = whites * WHITE_W
            w = WHITE_W
            whites += 1
        for state in ("up", "down"):
            down = state == "down"
            pixel = black_pixel(down) if is_black(note) else white_pixel(note, down)
            write_png(os.path.join(folder, "key_%s_%d_bounds_%d_%d.png" % (state, note, x, x + w)), w, HEIGHT, pixel)


if __name__ == "__main__":
    main()
