#!/usr/bin/env python3
"""Writes the TMX fixtures: one 200 x 15 map saved in every layer encoding
(XML, CSV, base64, base64+zlib, base64+gzip, base64+zstd) with the same
tiles, and the small tileset picture they use, into
tests/fixtures/tmx/encodings/; and the first story stage as the content pack
has it (CSV layers) next to the same map re-saved with zstd layers, into
tests/fixtures/tmx/zstd/. Run from anywhere. zstd streams come from the
`zstd` command (Debian package zstd); Python has no zstd module of its own.

  python3 tools/make_tmx_fixtures.py [--resources DIR]"""
import argparse
import base64
import gzip
import os
import re
import struct
import subprocess
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fixtures", "tmx", "encodings")
ZSTD_OUT = os.path.join(ROOT, "tests", "fixtures", "tmx", "zstd")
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


def zstd_compress(raw):
    # Level and flags fixed, and no file names or times in the frame, so the
    # fixture's bytes repeat.
    return subprocess.run(["zstd", "-q", "-19", "--no-check", "-c", "-"], input=raw, capture_output=True,
                          check=True).stdout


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
    elif encoding == "zstd":
        body, attrs = zstd_compress(raw), 'encoding="base64" compression="zstd"'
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


CSV_DATA = re.compile(r'<data encoding="csv">(.*?)</data>', re.S)


def resave_with_zstd(tmx_text):
    """The map with each CSV layer written as base64 + zstd, the way the
    editor saves it when the map's layer format is zstd."""
    def repack(match):
        gids = [int(v) for v in match.group(1).replace("\n", "").split(",") if v.strip()]
        body = zstd_compress(struct.pack("<%dI" % len(gids), *gids))
        return '<data encoding="base64" compression="zstd">\n   %s\n  </data>' % base64.b64encode(body).decode()
    out, count = CSV_DATA.subn(repack, tmx_text)
    if count == 0:
        raise SystemExit("no CSV layer in the stage map")
    return out


def write_stage_pair(resources):
    os.makedirs(ZSTD_OUT, exist_ok=True)
    with open(os.path.join(resources, "stage1_1.tmx"), encoding="utf-8") as f:
        original = f.read()
    with open(os.path.join(ZSTD_OUT, "stage1_1_csv.tmx"), "w", encoding="utf-8") as f:
        f.write(original)
    with open(os.path.join(ZSTD_OUT, "stage1_1_zstd.tmx"), "w", encoding="utf-8") as f:
        f.write(resave_with_zstd(original))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(ROOT, "Resources"),
                        help="the content pack whose stage1_1.tmx is re-saved (default: Resources/)")
    args = parser.parse_args()
    write_stage_pair(os.path.abspath(args.resources))
    os.makedirs(OUT, exist_ok=True)
    for encoding in ("xml", "csv", "base64", "zlib", "gzip", "zstd"):
        with open(os.path.join(OUT, "map_%s.tmx" % encoding), "w", encoding="utf-8") as f:
            f.write(map_text(encoding))
    with open(os.path.join(OUT, "tiles.png"), "wb") as f:
        f.write(png(128, 128))


if __name__ == "__main__":
    main()
