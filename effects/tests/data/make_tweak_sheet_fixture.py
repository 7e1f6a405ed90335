#!/usr/bin/env python3
"""Writes tweak_sheet_fixture.fts, a small ".fts" tweak sheet for a two-source macro over the column
filter, written independently of the program: struct packing and binascii.crc_hqx (CRC-16/XMODEM).

Run from this folder: python3 make_tweak_sheet_fixture.py"""

import binascii
import struct

RECORDS = [
    (0, "Amount", 0.2),
    (1, "Amount", 0.7),
    (0, "Wet/Dry", 0.25),
    (0, "Low filter cutoffMin", 0.1),
    (1, "Low filter cutoffMin", 0.3),
    (0, "Unknown tweak", 0.9),
]
RESERVED = 2


def record(value_index, name, value):
    encoded = name.encode("utf-8")
    assert len(encoded) < 64
    return struct.pack("<Ii64sd", 0xDEADBEEF, value_index, encoded, value)


def sheet(records, reserved):
    area = b"".join(record(*r) for r in records)
    header = struct.pack("<6I", 24 + len(area) + 8, 24, 256, reserved, len(records), len(area))
    trailer = struct.pack("<II", 8, binascii.crc_hqx(area, 0))
    return header + area + trailer


if __name__ == "__main__":
    with open("tweak_sheet_fixture.fts", "wb") as out:
        out.write(sheet(RECORDS, RESERVED))
