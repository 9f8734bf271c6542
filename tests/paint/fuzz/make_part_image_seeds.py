#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_part_images: the first byte picks the reader (0 metafile,
1 GEM Image, 2 to 4 Photo CD at its three base resolutions), the rest is the file. The
metafiles that would take libwmf long to draw or that it could not draw (a flood fill runs
past the end of its stack, a glyph too thin is drawn from a bitmap not rendered) are also
written whole to tests/data/paint/hostile_metafiles/, which the reader's test reads."""
import math
import os
import struct
import sys

data = os.path.join(os.path.dirname(__file__), "..", "..", "data")
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(data, "fuzz", "fuzz_part_images")
hostile_out = os.path.join(data, "paint", "hostile_metafiles")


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
        raw_record(0x0521, le16(7) + b"Room 12\0" + le16(100, 100)))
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


# Framed at -32768 to 32767 twips (drawn 4096 pixels square): text in a font 32768 twips high,
# pens as wide, and fills that cover the frame many times over.
LOW, HIGH = -32768, 32767
FRAME = (LOW, LOW, HIGH, HIGH)
giant_font = raw_record(0x02FB, le16(-32768 & 0xFFFF, 0, 0, 0, 400, 0, 0, 0, 0) + face) + \
    record(0x012D, 0)


def text_out(x, y, s):
    return raw_record(0x0521, le16(len(s)) + s + b"\0" * (len(s) % 2) + le16(y, x))


def giant_text(records, chars):
    body = b"".join(text_out(LOW + i * 37 % 65000, LOW + i * 53 % 65000, chars)
                    for i in range(records))
    return metafile(giant_font + body, FRAME)


thin_pen_red_brush = record(0x02FA, 0, 1, 0, 0, 0) + record(0x012D, 0) + \
    record(0x02FC, 0, *colour(255, 0, 0), 0) + record(0x012D, 1)
# Thirty short lines in a pen 32767 twips wide, a nib of over a thousand pixels square.
wide_pen = record(0x02FA, 0, 32767, 0, 0, 0) + record(0x012D, 0) + b"".join(
    record(0x0214, LOW, LOW + i * 200) + record(0x0213, LOW + 1000, LOW + i * 200 + 1000)
    for i in range(30))
# Winding lanes four pixels wide, then a flood fill from the first lane.
lanes = b""
for i, x in enumerate(range(LOW + 64, HIGH - 64, 64)):
    lanes += record(0x0214, LOW + 64 * (i % 2), x) + record(0x0213, HIGH - 64 * (1 - i % 2), x)
lanes += record(0x0214, LOW, LOW) + b"".join(
    record(0x0213, y, x) for x, y in ((HIGH, LOW), (HIGH, HIGH), (LOW, HIGH), (LOW, LOW)))
flood = lanes + record(0x0548, 0, 0, 0, 0, LOW + 32)
# A clipping region cut into some thousand rectangles, then the frame filled five times.
clip = record(0x0416, HIGH, HIGH, LOW, LOW) + b"".join(
    record(0x0415, LOW + 1100 + j * 2133, LOW + 1100 + i * 2133, LOW + 1000 + j * 2133,
           LOW + 1000 + i * 2133) for i in range(30) for j in range(30))
frame_fill = record(0x041B, HIGH, HIGH, LOW, LOW)
# Fewer cuts, each fill under them still slow to draw: a column of 250 small rectangles cut out
# of the frame, each in a band of its own, then the frame filled once. (The fuzzer found a grid
# of 472 cuts under five fills: fuzz_part_images/wmf-found-fills-under-a-grid-of-cuts.)
cut_column = record(0x0416, HIGH, HIGH, LOW, LOW) + b"".join(
    record(0x0415, LOW + 100 + j * 60, LOW + 1100, LOW + 90 + j * 60, LOW + 1000)
    for j in range(250))
# Twenty polygons of a thousand corners across the frame: each row tests every edge.
corners = []
for i in range(1000):
    corners += [int(32000 * math.cos(i * 2.4)), int(32000 * math.sin(i * 2.4))]
# Text in a font 32768 twips high and one wide, turned by 25.5 degrees: squeezed so thin, each
# glyph turns on its side as a line of a single row that FreeType cannot render.
thin_font = raw_record(0x02FB, le16(-32768 & 0xFFFF, 1, 255, 0, 400, 0, 0, 0, 0) + face) + \
    record(0x012D, 0)
# A bitmap of 64 × 64 scattered colours stretched over a frame drawn 3072 pixels square: the
# picture, made as a PNG, compresses slowly.
seed = 1
scattered = b""
for y in range(64):
    for x in range(64 * 3):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        scattered += bytes([seed >> 24])
scattered_dib = struct.pack("<IiiHHIIiiII", 40, 64, 64, 1, 24, 0, len(scattered), 2835, 2835,
                            0, 0) + scattered
SIDE = 3072 * 720 // 96  # at 720 units to the inch
scattered_bitmap = raw_record(0x0F43, struct.pack("<I", 0x00CC0020) +
                              le16(0, 64, 64, 0, 0, SIDE, SIDE, 0, 0) + scattered_dib)
# Twenty thousand nested SaveDC records and a box: libwmf searches its list of blocks, three
# for each saved state, for every block it frees.
saved_states = record(0x001E) * 20000 + record(0x041B, 100, 100, 0, 0)
# The largest frame, its window turned inside out, and nothing drawn: the picture alone.
largest_frame = record(0x0103, 8) + record(0x020B, LOW, LOW) + record(0x020C, -1, -1)
hostile = {
    "saved-states-20000.wmf": metafile(saved_states, (0, 0, 1440, 720)),
    "text-1000-records.wmf": giant_text(1000, b"ABCDEFGH"),
    "text-100-records.wmf": giant_text(100, b"ABCDEFGH"),
    "text-4000-characters.wmf": giant_text(1, b"W" * 4000),
    "wide-pen.wmf": metafile(wide_pen, FRAME),
    "flood-in-winding-lanes.wmf": metafile(thin_pen_red_brush + flood, FRAME),
    "clip-of-many-rectangles.wmf": metafile(thin_pen_red_brush + clip + frame_fill * 5, FRAME),
    "fill-under-a-column-of-cuts.wmf": metafile(thin_pen_red_brush + cut_column + frame_fill,
                                                FRAME),
    "polygons-of-many-corners.wmf": metafile(
        thin_pen_red_brush + record(0x0324, 1000, *[c & 0xFFFF for c in corners]) * 20, FRAME),
    "text-too-thin-to-render.wmf": metafile(thin_font + text_out(0, 0, b"ABCDEFGH"), FRAME),
    "bitmap-over-a-large-picture.wmf": metafile(scattered_bitmap, (0, 0, SIDE, SIDE), 720),
}

seeds = {
    "wmf-placeable": b"\0" + metafile(shapes + text, (0, 0, 1440, 720)),
    "wmf-plain": b"\0" + metafile(shapes),
    "wmf-bitmap": b"\0" + metafile(bitmap, (0, 0, 1440, 720)),
    "gem-mono": b"\1" + gem_mono,
    "gem-ximg": b"\1" + gem_colour,
    "pcd-base16": b"\2" + photo_cd(0xB000),
}
# Metafiles that are drawn, but whose picture alone is costly to make.
costly = {
    "largest-frame.wmf": metafile(largest_frame, FRAME),
}
seeds.update({"wmf-hostile-" + name[:-4]: b"\0" + data for name, data in hostile.items()})
seeds.update({"wmf-costly-" + name[:-4]: b"\0" + data for name, data in costly.items()})
for folder, files in ((out, seeds), (hostile_out, {**hostile, **costly})):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
