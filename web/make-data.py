#!/usr/bin/env python3
"""The web build's data folder: content and assets as they are, and the UI fonts cut down to
the characters the game can show, which makes them a few percent of their size: printable
ASCII, U+2212 (the minus sign content uses), everything outside ASCII that our content and code
contain as it stands, and what their strings spell with escapes (TOML's \\u and \\U, C++'s \\u,
\\U, \\x and octal bytes of UTF-8).

  make-data.py SOURCE_DIR FONT_DIR OUT_DIR STAMP
"""
import os, re, shutil, subprocess, sys, tomllib

FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]


def toml_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from toml_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from toml_strings(v)


# A C++ comment, raw string, string or character literal, whichever starts first.
CPP_TOKEN = re.compile(r'''//[^\n]*|/\*.*?\*/|(?P<prefix>u8|[uUL])?(?:R"(?P<delim>[^(\s]*)\((?P<raw>.*?)\)(?P=delim)"|"(?P<text>(?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*')''', re.S)
CPP_ESCAPE = re.compile(r'''\\(?:u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|x([0-9A-Fa-f]+)|([0-7]{1,3})|(.))''', re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v", "0": "\0"}


def cpp_string(body, wide):
    """A string literal's body as the compiler sees it: in a narrow string \\x and octal
    escapes are bytes of UTF-8, in a wide one code units."""
    out = bytearray()
    at = 0
    for m in CPP_ESCAPE.finditer(body):
        out += body[at:m.start()].encode("utf-8")
        at = m.end()
        four, eight, hexa, octal, other = m.groups()
        if four or eight:
            out += chr(int(four or eight, 16)).encode("utf-8", "surrogatepass")
        elif hexa or octal:
            unit = int(hexa, 16) if hexa else int(octal, 8)
            out += chr(unit).encode("utf-8", "surrogatepass") if wide else bytes([unit & 0xFF])
        else:
            out += SIMPLE_ESCAPES.get(other, other).encode("utf-8")
    out += body[at:].encode("utf-8")
    return out.decode("utf-8", "replace")


def cpp_strings(text):
    for m in CPP_TOKEN.finditer(text):
        if m.group("raw") is not None:
            yield m.group("raw")
        elif m.group("text") is not None:
            yield cpp_string(m.group("text"), m.group("prefix") in ("u", "U", "L"))


def used_characters(source):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u2212"}
    roots = [os.path.join(source, "content"), os.path.join(source, "src")]
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                path = os.path.join(folder, name)
                if not name.endswith((".toml", ".cpp", ".h")):
                    continue
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                # Comments too: a character that only a comment holds costs a glyph, no more.
                found = set(text)
                strings = toml_strings(tomllib.loads(text)) if name.endswith(".toml") else cpp_strings(text)
                for s in strings:
                    found |= set(s)
                chars |= {c for c in found if ord(c) > 0x7E and c != "\ufffd"}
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
