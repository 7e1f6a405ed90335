"""Draws the picture the result of a shared mix shows, 144 x 127 pixels:
    python3 make_share_picture.py sharing/artwork
"""
import struct, zlib, sys

W, H = 144, 127

def pixel(x, y):
    blue = (0x3b, 0x59, 0x98); white = (0xff, 0xff, 0xff); pale = (0x8b, 0x9d, 0xc3)
    cx, cy = W / 2.0, H / 2.0
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    d = (dx * dx + dy * dy) ** 0.5
    # Three bars of a level meter inside a ring.
    for i, height in enumerate((0.18, 0.30, 0.24)):
        left = cx - 22 + i * 16
        if left <= x < left + 10 and abs(dy) <= H * height:
            return white
    if 46 <= d <= 52:
        return pale
    return blue

rows = []
for y in range(H):
    row = bytearray([0])
    for x in range(W):
        row += bytes(pixel(x, y))
    rows.append(bytes(row))
raw = zlib.compress(b"".join(rows), 9)

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

open(sys.argv[1] + "/SharePicture.png", "wb").write(
    b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", raw) + chunk(b"IEND", b""))
