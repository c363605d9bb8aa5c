#!/usr/bin/env python3
"""Makes lorvane.ico, the Windows program icon, from the PNG icons that the
Linux build draws from app/resources/icon.svg (16, 32 and 48 pixels) and
packaging/icons (256 pixels). Each size is kept as the PNG it is, which
Windows reads inside an icon file since Vista. Run it by hand after a change
of those pictures."""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
sources = [
    root / "app/resources/icon-16.png",
    root / "app/resources/icon-32.png",
    root / "app/resources/icon-48.png",
    root / "packaging/icons/lorvane-256.png",
]
pictures = [path.read_bytes() for path in sources]


def size_of(png):
    width, height = struct.unpack(">II", png[16:24])
    return width, height


header = struct.pack("<HHH", 0, 1, len(pictures))
entries = b""
offset = 6 + 16 * len(pictures)
for png in pictures:
    width, height = size_of(png)
    # 256 is written as 0 in the one-byte fields.
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
target = root / "app-windows/resources/lorvane.ico"
target.write_bytes(header + entries + b"".join(pictures))
print(f"wrote {target}")
