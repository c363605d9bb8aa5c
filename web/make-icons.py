#!/usr/bin/env python3
"""Draws the two position icons and the waypoint icon (32 x 32, RGBA).

The icons are white with a dark rim: a viewer tints them with the colour of
each position, which multiplies the white away into that colour.
Run from this folder: python3 make-icons.py
"""
import struct
import zlib

SIZE = 32


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(inside, rim):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            cx, cy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
            if rim(cx, cy):
                row += [40, 40, 40, 255]
            elif inside(cx, cy):
                row += [255, 255, 255, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def square_inside(x, y):
    return max(abs(x), abs(y)) <= 11


def square_rim(x, y):
    return 11 < max(abs(x), abs(y)) <= 13


def circle_inside(x, y):
    return x * x + y * y <= 11 * 11


def circle_rim(x, y):
    return 11 * 11 < x * x + y * y <= 13.5 * 13.5


# The waypoint icon: a target of two rings round a dot, as the usual
# waypoint icon of the viewers, drawn here so that a self-contained document
# needs no picture from anyone else's server.
def target_inside(x, y):
    r2 = x * x + y * y
    return r2 <= 13.5 * 13.5


def target_rim(x, y):
    r2 = x * x + y * y
    return (11 * 11 < r2 <= 13.5 * 13.5) or (6 * 6 < r2 <= 8.5 * 8.5) or r2 <= 2.5 * 2.5


with open("gpsposicon_rect.png", "wb") as out:
    out.write(png(draw(square_inside, square_rim)))
with open("gpsposicon_circle.png", "wb") as out:
    out.write(png(draw(circle_inside, circle_rim)))
with open("gpswaypointicon.png", "wb") as out:
    out.write(png(draw(target_inside, target_rim)))
