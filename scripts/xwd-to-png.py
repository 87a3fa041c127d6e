#!/usr/bin/env python3
"""Turns an X window dump (xwd, 24-bit colour) into a PNG, optionally cut to
a rectangle, with dumps of single windows laid over it first (each at its place on the
screen, the last on top): xwd-to-png.py IN.xwd OUT.png [LEFT TOP WIDTH HEIGHT
[WINDOW.xwd X Y]...]. Standard library only."""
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


def lay_over(rows, width, height, path, left, top):
    with open(path, "rb") as dump:
        over_width, over_height, over_rows = read_xwd(dump.read())
    for y in range(over_height):
        if 0 <= top + y < height:
            start = max(left, 0)
            end = min(left + over_width, width)
            if start < end:
                row = bytearray(rows[top + y])
                row[start * 3:end * 3] = over_rows[y][(start - left) * 3:(end - left) * 3]
                rows[top + y] = bytes(row)


def main():
    with open(sys.argv[1], "rb") as dump:
        width, height, rows = read_xwd(dump.read())
    for at in range(7, len(sys.argv) - 2, 3):
        lay_over(rows, width, height, sys.argv[at], int(sys.argv[at + 1]), int(sys.argv[at + 2]))
    if len(sys.argv) >= 7:
        left, top, cut_width, cut_height = (int(v) for v in sys.argv[3:7])
        rows = [row[left * 3:(left + cut_width) * 3] for row in rows[top:top + cut_height]]
        width, height = cut_width, cut_height
    write_png(sys.argv[2], width, height, rows)


main()
