#!/usr/bin/env python3
"""Writes the TMX fixtures: one 200 x 15 map saved in every layer encoding
(XML, CSV, base64, base64+zlib, base64+gzip) with the same tiles, and the
small tileset picture they use. Run from anywhere; output goes to
tests/fixtures/tmx/encodings/."""
import base64
import gzip
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fixtures", "tmx", "encodings")
COLS, ROWS, TILE = 200, 15, 32
FLIP_H, FLIP_V, FLIP_D = 0x80000000, 0x40000000, 0x20000000


def ground_gids():
    gids = []
    for row in range(ROWS):
        for col in range(COLS):
            gid = 0
            if row == ROWS - 1:
                gid = 2                      # ground
            elif row in (5, 10) and col % 7 < 4:
                gid = 1                      # platform
            elif (col * 31 + row * 17) % 23 == 0:
                gid = 17 + (col + row) % 4   # decoration from the second tileset
            if gid and col % 11 == 3:
                gid |= (FLIP_H, FLIP_V, FLIP_D)[col % 3]
            gids.append(gid)
    return gids


def data_element(gids, encoding):
    raw = struct.pack("<%dI" % len(gids), *gids)
    if encoding == "xml":
        return "  <data>\n" + "".join('   <tile gid="%d"/>\n' % g if g else "   <tile/>\n" for g in gids) + "  </data>"
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * COLS:(r + 1) * COLS]) for r in range(ROWS)]
        return '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"
    if encoding == "base64":
        body, attrs = raw, 'encoding="base64"'
    elif encoding == "zlib":
        body, attrs = zlib.compress(raw), 'encoding="base64" compression="zlib"'
    else:
        body, attrs = gzip.compress(raw, mtime=0), 'encoding="base64" compression="gzip"'
    return "  <data %s>\n   %s\n  </data>" % (attrs, base64.b64encode(body).decode())


def map_text(encoding):
    gids = ground_gids()
    collision = [g & 0x0FFFFFFF if (g & 0x0FFFFFFF) in (1, 2) else 0 for g in gids]
    return """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="4" nextobjectid="5">
 <tileset firstgid="1" name="terrain" tilewidth="32" tileheight="32" tilecount="16" columns="4">
  <image source="tiles.png" width="128" height="128"/>
  <tile id="0"><properties><property name="collisionElement" value="1"/></properties></tile>
  <tile id="1"><properties><property name="collisionElement" value="2"/></properties></tile>
 </tileset>
 <tileset firstgid="17" name="decor" tilewidth="32" tileheight="32" tilecount="16" columns="4">
  <image source="tiles.png" width="128" height="128"/>
 </tileset>
 <layer id="1" name="scenery" width="%d" height="%d">
%s
 </layer>
 <layer id="2" name="collisionElement" width="%d" height="%d" visible="0">
%s
 </layer>
 <objectgroup id="3" name="object">
  <object id="1" name="protegonist" x="96" y="352"><point/></object>
  <object id="2" name="enemy_1" x="1200.7" y="100.2" width="32" height="64"/>
 </objectgroup>
</map>
""" % (COLS, ROWS, TILE, TILE, COLS, ROWS, data_element(gids, encoding), COLS, ROWS,
       data_element(collision, encoding))


def png(width, height):
    rows = b"".join(b"\x00" + b"".join(bytes(((x // 32) * 60, (y // 32) * 60, 128, 255)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for encoding in ("xml", "csv", "base64", "zlib", "gzip"):
        with open(os.path.join(OUT, "map_%s.tmx" % encoding), "w", encoding="utf-8") as f:
            f.write(map_text(encoding))
    with open(os.path.join(OUT, "tiles.png"), "wb") as f:
        f.write(png(128, 128))


if __name__ == "__main__":
    main()
