#!/usr/bin/env python3
"""Writes the image fixtures of the media tests, with an encoder of its own on zlib.

Every picture's samples follow one formula, which the tests compute again:
    sample(x, y, c) = (x * 37 + y * 91 + c * 53 + 11) mod 2^depth
(16-bit samples hold that 8-bit value in their high byte and noise in the low one),
where y counts from the top row of the picture, as the files store it. Row y of a PNG is
filtered with filter type y mod 5, so every filter meets every colour type and bit depth.
Run it from this folder: python3 make_fixtures.py
"""

import struct
import zlib

WIDTH, HEIGHT = 7, 6


def sample(x, y, c, depth):
    if depth == 16:
        # The high byte carries the picture, the low byte differs so that it must be dropped.
        return (sample(x, y, c, 8) << 8) | ((x * 13 + y * 7 + c) % 256)
    return (x * 37 + y * 91 + c * 53 + 11) % (1 << depth)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(values, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in values)
    if depth == 8:
        return bytes(values)
    out, acc, bits = bytearray(), 0, 0
    for v in values:
        acc = (acc << depth) | v
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prev, bpp):
    out = bytearray()
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - predictor) & 0xFF)
    return bytes([kind]) + bytes(out)


def png(colour, depth, samples, palette=None, split=None, interlace=0, extra=b""):
    rows, prev = [], None
    bpp = max(1, samples * depth // 8)
    for y in range(HEIGHT):
        raw = pack_row([sample(x, y, c, depth) for x in range(WIDTH) for c in range(samples)], depth)
        prev = prev or bytes(len(raw))
        rows.append(filter_row(y % 5, raw, prev, bpp))
        prev = raw
    stream = zlib.compress(b"".join(rows), 9)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour, 0, 0, interlace))
    out += extra
    if palette is not None:
        out += chunk(b"PLTE", bytes(v for entry in palette for v in entry))
    pieces = [stream] if split is None else [stream[i:i + split] for i in range(0, len(stream), split)]
    for piece in pieces:
        out += chunk(b"IDAT", piece)
    return out + chunk(b"IEND", b"")


def palette(entries):
    return [((17 * i + 3) % 256, (29 * i + 5) % 256, (43 * i + 7) % 256) for i in range(entries)]


def sgi(storage, dimension, channels):
    height = HEIGHT if dimension >= 2 else 1
    header = struct.pack(">HBBHHHH", 474, storage, 1, dimension, WIDTH, height, channels)
    header += struct.pack(">III", 0, 255, 0) + b"fixture".ljust(80, b"\0") + struct.pack(">I", 0)
    header = header.ljust(512, b"\0")
    # SGI files store the bottom row first: file row r is picture row height - 1 - r.
    planes = [[bytes(sample(x, height - 1 - r, c, 8) for x in range(WIDTH)) for r in range(height)]
              for c in range(channels)]
    if storage == 0:
        return header + b"".join(row for plane in planes for row in plane)
    encoded = [[rle(row) for row in plane] for plane in planes]
    data_start = 512 + 2 * 4 * height * channels
    starts, lengths, body = [], [], b""
    for plane in encoded:
        for row in plane:
            starts.append(data_start + len(body))
            lengths.append(len(row))
            body += row
    # Table order is row + height x channel, which is the order written above.
    tables = struct.pack(">%dI" % len(starts), *starts) + struct.pack(">%dI" % len(lengths), *lengths)
    return header + tables + body


def rle(row):
    out, i = bytearray(), 0
    while i < len(row):
        run = 1
        while i + run < len(row) and row[i + run] == row[i] and run < 127:
            run += 1
        if run >= 2:
            out += bytes([run, row[i]])
            i += run
            continue
        literal = 1
        while i + literal < len(row) and literal < 127 and (
                i + literal + 1 >= len(row) or row[i + literal] != row[i + literal + 1]):
            literal += 1
        out += bytes([0x80 | literal]) + row[i:i + literal]
        i += literal
    return bytes(out + b"\0")


FILES = {
    "grey1.png": png(0, 1, 1),
    "grey2.png": png(0, 2, 1),
    "grey4.png": png(0, 4, 1),
    "grey8.png": png(0, 8, 1),
    "grey16.png": png(0, 16, 1),
    "rgb8.png": png(2, 8, 3, extra=chunk(b"tEXt", b"Comment\0skipped")),
    "rgb16.png": png(2, 16, 3),
    "palette1.png": png(3, 1, 1, palette(2)),
    "palette2.png": png(3, 2, 1, palette(3)),
    "palette4.png": png(3, 4, 1, palette(12)),
    "palette8.png": png(3, 8, 1, palette(200)),
    "greyalpha8.png": png(4, 8, 2),
    "greyalpha16.png": png(4, 16, 2),
    "rgba8.png": png(6, 8, 4),
    "rgba16.png": png(6, 16, 4),
    "rgba8-split.png": png(6, 8, 4, split=7),
    "interlaced.png": png(2, 8, 3, interlace=1),
    "verbatim3.rgb": sgi(0, 3, 3),
    "runlength4.rgb": sgi(1, 3, 4),
    "runlength-grey.rgb": sgi(1, 2, 1),
    "verbatim5.rgb": sgi(0, 3, 5),
    "runlength5.rgb": sgi(1, 3, 5),
}

if __name__ == "__main__":
    for name, data in FILES.items():
        with open(name, "wb") as f:
            f.write(data)
