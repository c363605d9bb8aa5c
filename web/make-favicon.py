#!/usr/bin/env python3
"""Packs the program's own icon into favicon.ico for the site's tab.

The ICO holds the 16, 32 and 48 pixel pictures that packaging/make-icons.sh
renders from the window's icon, each stored as the PNG it is: every browser
reads PNG entries, and the file stays a few kilobytes.
Run from this folder after the program icon changed: python3 make-favicon.py
"""
import struct

SIZES = (16, 32, 48)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def ico(pictures):
    header = struct.pack("<HHH", 0, 1, len(pictures))
    directory = b""
    offset = len(header) + 16 * len(pictures)
    for data in pictures:
        width, height = png_size(data)
        # A side of 256 is written as 0; ours are all smaller.
        directory += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + directory + b"".join(pictures)


pictures = []
for size in SIZES:
    with open(f"../packaging/icons/lorvane-{size}.png", "rb") as source:
        pictures.append(source.read())
with open("favicon.ico", "wb") as out:
    out.write(ico(pictures))
