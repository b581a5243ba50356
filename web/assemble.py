#!/usr/bin/env python3
"""Puts the web build's site together: the page, the game's three files, the manifest, icons
drawn from the hero's sprite, the offline worker listing this build's files, and a gzip and a
brotli copy of each file for servers that send them precompressed. The game's files and the
icons carry their content's hash in their names (hexfall.1a2b3c4d5e.wasm), so that a browser
can keep them for good and the offline worker takes them from its cache; the page and the
manifest keep their names and name the hashed files.

  assemble.py WEB_DIR BUILD_DIR SITE_DIR RSVG_CONVERT BROTLI_OR_EMPTY HERO_SVG
"""
import gzip, hashlib, json, os, re, shutil, subprocess, sys

GAME = ["hexfall.js", "hexfall.wasm", "hexfall.data"]
PAGE = ["index.html", "manifest.webmanifest"]
BACKGROUND = "#141a33"


def icon_svg(hero_svg, size, fill):
    """The hero on the theme colour; `fill` is how much of the square it takes."""
    text = open(hero_svg, encoding="utf-8").read()
    root = re.search(r"<svg\b[^>]*>", text).group(0)
    view = re.search(r'viewBox="([^"]+)"', root).group(1)
    inner = text[text.index(root) + len(root):text.rindex("</svg>")]
    side = size * fill
    at = (size - side) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
            f'<rect width="{size}" height="{size}" fill="{BACKGROUND}"/>'
            f'<svg x="{at}" y="{at}" width="{side}" height="{side}" viewBox="{view}">{inner}</svg></svg>')


def hashed_name(path):
    stem, ext = os.path.splitext(os.path.basename(path))
    return f"{stem}.{hashlib.sha256(open(path, 'rb').read()).hexdigest()[:10]}{ext}"


def main():
    web, build, site, rsvg, brotli, hero = sys.argv[1:7]
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    renamed = {}
    for name in GAME:
        renamed[name] = hashed_name(os.path.join(build, name))
        shutil.copy(os.path.join(build, name), os.path.join(site, renamed[name]))
    icons = [("icon-192.png", 192, 0.8), ("icon-512.png", 512, 0.8), ("icon-maskable-512.png", 512, 0.6)]
    for name, size, fill in icons:
        svg = os.path.join(build, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(icon_svg(hero, size, fill))
        png = os.path.join(build, name)
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
        renamed[name] = hashed_name(png)
        shutil.copy(png, os.path.join(site, renamed[name]))
    for name in PAGE:
        text = open(os.path.join(web, name), encoding="utf-8").read()
        for old, new in renamed.items():
            text = text.replace(f'"{old}"', f'"{new}"')
        if name == "index.html":
            marker = "/*@FILES@*/"
            assert marker in text, "index.html has no table of the game's file names"
            text = text.replace(marker, json.dumps({k: v for k, v in renamed.items() if k in GAME})[1:-1])
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(text)

    files = sorted(os.listdir(site))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + open(os.path.join(site, name), "rb").read())
    version = digest.hexdigest()[:12]
    worker = open(os.path.join(web, "sw.js"), encoding="utf-8").read()
    # Not the home screen's large icons: the browser keeps those itself when it installs the game.
    offline = [renamed[n] for n in GAME + ["icon-192.png"]]
    worker = (worker.replace("@VERSION@", version).replace("@FRESH@", json.dumps(["./", "manifest.webmanifest"]))
              .replace("@HASHED@", json.dumps(offline)))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    with open(os.path.join(site, "version.txt"), "w") as f:
        f.write(version + "\n")

    for name in [f for f in files if not f.endswith(".png")] + ["sw.js"]:
        path = os.path.join(site, name)
        with open(path, "rb") as src, open(path + ".gz", "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as dst:
                shutil.copyfileobj(src, dst)
        if brotli:
            subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)
    print(f"web site: {site} (build {version})")


if __name__ == "__main__":
    main()
