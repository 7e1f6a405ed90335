"""Draws the program's default artwork as PNG files, 60 and 500 pixels square:
    python3 make_default_artwork.py sharing/artwork
"""
import struct, zlib, sys

def png(size):
    bg = (0x1f, 0x1f, 0x1f); accent = (0xe8, 0x5d, 0x2a); light = (0xdd, 0xdd, 0xdd)
    c = size / 2.0; outer = size * 0.36; inner = size * 0.26
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx = x + 0.5 - c; dy = y + 0.5 - c; d = (dx * dx + dy * dy) ** 0.5
            if inner <= d <= outer:
                p = accent
            elif -size * 0.09 <= dx <= size * 0.14 and abs(dy) <= (size * 0.14 - dx) * 0.62:
                p = light
            else:
                p = bg
            row += bytes(p)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))

for size in (60, 500):
    open(sys.argv[1] + "/DefaultArtwork%d.png" % size, "wb").write(png(size))
