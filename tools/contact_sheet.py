#!/usr/bin/env python3
"""Render every sprite SVG onto one PNG contact sheet.

Rasterises with rsvg-convert, composes with the standard library only, so the
sheet can be built on any machine that has librsvg2-bin.

  tools/contact_sheet.py out.png                 # fit each sprite in a 128 cell
  tools/contact_sheet.py out.png --scale 1.5     # native size x1.5 (phone-size check)
  tools/contact_sheet.py out.png --dir hero --dir enemies --bg checker
"""
import argparse, os, struct, subprocess, sys, tempfile, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, "..", "assets", "sprites")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: expected 8-bit RGB/RGBA non-interlaced")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw, stride = zlib.decompress(idat), w * bpp
    out, prev, i = bytearray(), bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        out += line if bpp == 4 else b"".join(bytes(line[x:x + 3]) + b"\xff" for x in range(0, stride, 3))
        prev = line
    return w, h, out


def write_png(path, w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * w * 3:(y + 1) * w * 3]) for y in range(h))
    def chunk(k, d):
        return struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xffffffff)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    open(path, "wb").write(png)


def svg_size(path):
    head = open(path).read(400)
    import re
    m = re.search(r'viewBox="\s*[-\d.]+\s+[-\d.]+\s+([\d.]+)\s+([\d.]+)"', head)
    return (float(m.group(1)), float(m.group(2))) if m else (128.0, 128.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--cell", type=int, default=128, help="cell size when fitting")
    ap.add_argument("--scale", type=float, default=0, help="render at native size x scale instead of fitting")
    ap.add_argument("--cols", type=int, default=12)
    ap.add_argument("--dir", action="append", help="only these subfolders")
    ap.add_argument("--bg", default="ground", choices=["ground", "checker", "dark", "light"])
    a = ap.parse_args()

    files = []
    for root, _, names in sorted(os.walk(SPRITES)):
        sub = os.path.relpath(root, SPRITES).split(os.sep)[0]
        if a.dir and sub not in a.dir:
            continue
        files += [os.path.join(root, n) for n in sorted(names) if n.endswith(".svg")]
    if not files:
        sys.exit("no SVG files found")

    tmp = tempfile.mkdtemp()
    tiles, failed = [], []
    for i, f in enumerate(files):
        png = os.path.join(tmp, f"{i}.png")
        vw, vh = svg_size(f)
        if a.scale:
            args = ["-w", str(max(1, round(vw * a.scale))), "-h", str(max(1, round(vh * a.scale)))]
        else:
            s = a.cell / max(vw, vh)
            args = ["-w", str(max(1, round(vw * s))), "-h", str(max(1, round(vh * s)))]
        r = subprocess.run(["rsvg-convert", *args, f, "-o", png], capture_output=True, text=True)
        if r.returncode != 0:
            failed.append((f, r.stderr.strip()))
            continue
        tiles.append((f, *read_png(png)))

    pad = 6
    cols = a.cols
    rows = [tiles[i:i + cols] for i in range(0, len(tiles), cols)]
    cw = max(t[1] for t in tiles) + pad if a.scale else a.cell + pad
    W = cols * cw + pad if not a.scale else max(sum(t[1] + pad for t in r) for r in rows) + pad
    heights = [max(t[2] for t in r) + pad for r in rows]
    H = sum(heights) + pad
    sheet = bytearray(W * H * 3)
    for y in range(H):
        for x in range(W):
            if a.bg == "checker":
                c = (200, 200, 200) if ((x >> 3) + (y >> 3)) & 1 else (150, 150, 150)
            elif a.bg == "dark":
                c = (30, 24, 40)
            elif a.bg == "light":
                c = (235, 235, 235)
            else:
                c = (86, 122, 62)
            o = (y * W + x) * 3
            sheet[o:o + 3] = bytes(c)
    oy = pad
    for r, rh in zip(rows, heights):
        ox = pad
        for (f, w, h, px) in r:
            cx = ox + ((cw - pad - w) // 2 if not a.scale else 0)
            cy = oy + (rh - pad - h) // 2
            for y in range(h):
                row = (cy + y) * W
                for x in range(w):
                    p = (y * w + x) * 4
                    al = px[p + 3]
                    if al == 0:
                        continue
                    o = (row + cx + x) * 3
                    for k in range(3):
                        sheet[o + k] = (px[p + k] * al + sheet[o + k] * (255 - al)) // 255
            ox += cw if not a.scale else w + pad
        oy += rh
    write_png(a.out, W, H, sheet)
    for i, (f, *_rest) in enumerate(tiles):
        print(f"{i // cols:2d},{i % cols:2d}  {os.path.relpath(f, SPRITES)}")
    for f, e in failed:
        print(f"FAILED {f}: {e}", file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
