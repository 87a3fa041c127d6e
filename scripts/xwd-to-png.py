#!/usr/bin/env python3
"""Turns an X window dump (xwd, 24-bit colour) into a PNG, optionally cut to
a rectangle: xwd-to-png.py IN.xwd OUT.png [LEFT TOP WIDTH HEIGHT]. Standard library only."""
import struct
import sys
import zlib


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if depth < 24 or bits_per_pixel not in (24, 32):
        sys.exit("xwd-to-png: only 24-bit colour in 24- or 32-bit pixels is read")
    size = bits_per_pixel // 8
    pixels = data[header_size + ncolors * 12:]
    little = byte_order == 0
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * size]
        row = bytearray()
        for x in range(0, width * size, size):
            pixel = line[x:x + size]
            row += bytes((pixel[2], pixel[1], pixel[0])) if little else bytes(pixel[-3:])
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    with open(sys.argv[1], "rb") as dump:
        width, height, rows = read_xwd(dump.read())
    if len(sys.argv) == 7:
        left, top, cut_width, cut_height = (int(v) for v in sys.argv[3:7])
        rows = [row[left * 3:(left + cut_width) * 3] for row in rows[top:top + cut_height]]
        width, height = cut_width, cut_height
    write_png(sys.argv[2], width, height, rows)


main()
