#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_part_images: the first byte picks the reader (0 metafile,
1 GEM Image, 2 to 4 Photo CD at its three base resolutions), the rest is the file."""
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "data", "fuzz", "fuzz_part_images")


def le16(*v):
    return b"".join(struct.pack("<H", x & 0xFFFF) for x in v)


def record(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + le16(*params)


def raw_record(function, body):
    assert len(body) % 2 == 0
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def metafile(records, frame=None, inch=1440):
    body = records + record(0x0000)
    b = b""
    if frame:
        head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, *frame, inch, 0)
        checksum = 0
        for i in range(10):
            checksum ^= struct.unpack_from("<H", head, 2 * i)[0]
        b = head + le16(checksum)
    largest = max(struct.unpack_from("<I", body, i)[0] for i in walk(body))
    return b + le16(1, 9, 0x300) + struct.pack("<I", 9 + len(body) // 2) + le16(4) + \
        struct.pack("<I", largest) + le16(0) + body


def walk(body):
    i = 0
    while i < len(body):
        yield i
        i += struct.unpack_from("<I", body, i)[0] * 2


def colour(r, g, b):
    return (r | (g << 8), b)


shapes = (record(0x020B, 0, 0) + record(0x020C, 720, 1440) +
          record(0x02FA, 0, 20, 0, *colour(0, 0, 128)) + record(0x012D, 0) +
          record(0x02FC, 0, *colour(255, 0, 0), 0) + record(0x012D, 1) +
          record(0x041B, 540, 1080, 180, 360) + record(0x0418, 700, 700, 20, 20) +
          record(0x0324, 3, 10, 10, 400, 50, 200, 300) +  # polygon of three points
          record(0x0213, 600, 1400) + record(0x0214, 0, 0))  # line to, move to
face = b"Arial".ljust(32, b"\0")
text = (raw_record(0x02FB, le16(-240 & 0xFFFF, 0, 0, 0, 400, 0, 0, 0, 0) + face) +
        record(0x012D, 2) + record(0x0209, 0, 0) +
        raw_record(0x0521, le16(7) + b"Part 12\0" + le16(100, 100)))
# A 2 × 2 bitmap of 24 bits stretched over the frame.
dib = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 2835, 2835, 0, 0) + \
    bytes([0, 0, 255, 0, 255, 0, 0, 0]) + bytes([255, 0, 0, 255, 255, 255, 0, 0])
bitmap = raw_record(0x0F43, struct.pack("<I", 0x00CC0020) +
                    le16(0, 2, 2, 0, 0, 720, 1440, 0, 0) + dib)


def be16(*v):
    return b"".join(struct.pack(">H", x) for x in v)


gem_mono = be16(1, 8, 1, 1, 85, 85, 16, 5) + bytes([0x82]) + b"\x00\x02\xF0" + \
    b"\x80\x01\x81\x01" + b"\x00\x00\xFF\x02" + b"\x00\x02\x0F"
palette = []
for i in range(16):
    palette += [i * 60 % 1001, 1000 - i * 60, (i % 2) * 1000]
gem_colour = be16(1, 11 + 48, 4, 2, 85, 85, 16, 2) + b"XIMG" + be16(0, *palette)
for p in range(4):
    bits = 0
    for x in range(16):
        bits = (bits << 1) | ((x >> p) & 1)
    gem_colour += b"\x80\x02" + struct.pack(">H", bits)
gem_colour += b"\x00\x00\xFF\x01" + b"\x00\x04\xAA\x55"


def photo_cd(size):
    b = bytearray(size)
    b[0x800:0x807] = b"PCD_IPI"
    b[0xE02] = 1
    w, h = 192, 128
    for pair in range(h // 2):
        at = 0x2000 + pair * w * 3
        b[at:at + 2 * w] = bytes([100]) * (2 * w)
        b[at + 2 * w:at + 3 * w] = bytes([156]) * (w // 2) + bytes([200]) * (w // 2)
    return bytes(b)


seeds = {
    "wmf-placeable": b"\0" + metafile(shapes + text, (0, 0, 1440, 720)),
    "wmf-plain": b"\0" + metafile(shapes),
    "wmf-bitmap": b"\0" + metafile(bitmap, (0, 0, 1440, 720)),
    "gem-mono": b"\1" + gem_mono,
    "gem-ximg": b"\1" + gem_colour,
    "pcd-base16": b"\2" + photo_cd(0xB000),
}
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
