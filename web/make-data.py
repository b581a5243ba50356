#!/usr/bin/env python3
"""The web build's data folder: content and assets as they are, and the UI fonts cut down to
the characters the game can show (printable ASCII, everything outside ASCII that our content
and code contain, and U+2212, the minus sign content uses), which makes them a few percent of
their size.

  make-data.py SOURCE_DIR FONT_DIR OUT_DIR STAMP
"""
import os, shutil, subprocess, sys

FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]


def used_characters(source):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u2212"}
    roots = [os.path.join(source, "content"), os.path.join(source, "src")]
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if name.endswith((".toml", ".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        chars |= {c for c in f.read() if ord(c) > 0x7E}
    return sorted(chars)


def main():
    source, fonts, out, stamp = sys.argv[1:5]
    for part in ("content", "assets"):
        shutil.rmtree(os.path.join(out, part), ignore_errors=True)
        shutil.copytree(os.path.join(source, part), os.path.join(out, part))
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    chars = used_characters(source)
    unicodes = ",".join(f"U+{ord(c):04X}" for c in chars)
    for name in FONTS:
        # Debian's fonttools, through its own command (it runs on the system's Python).
        subprocess.run(["pyftsubset", os.path.join(fonts, name), f"--unicodes={unicodes}",
                        "--layout-features=kern,liga", "--notdef-outline",
                        f"--output-file={os.path.join(out, 'fonts', name)}"], check=True)
    with open(stamp, "w") as f:
        f.write("".join(chars))


if __name__ == "__main__":
    main()
