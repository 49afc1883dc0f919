#!/usr/bin/env python3
"""The messages the player reads, gathered from the sources: the string
literals given to i18n::tr, i18n::format and i18n::N_ in game/ and app/, and
the screen and world texts of the play and menu scenes (words only; the
numbers and the texts the code writes over have none to translate).

Usage: messages.py ROOT            prints one message a line, sorted
       messages.py ROOT --check    every catalogue in content/locale has each
                                   message translated; exit 1 naming what is missing
"""
import glob
import json
import os
import re
import sys

CALL = re.compile(r'i18n::(?:tr|format|N_)\(')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Developers' scenes, not the player's.
SKIP_SCENES = {"Gallery", "MotionGallery", "PressDemo"}


ESCAPE = re.compile(r'\\(u[0-9A-Fa-f]{4}|.)')


def unescape(s):
    """A C++ or PO string literal's text: \\n, \\t, \\", \\\\ and \\uXXXX."""
    def one(m):
        e = m.group(1)
        if e.startswith("u") and len(e) == 5:
            return chr(int(e[1:], 16))
        return {"n": "\n", "t": "\t"}.get(e, e)
    return ESCAPE.sub(one, s)


def call_literals(text):
    for m in CALL.finditer(text):
        depth, i, braces, args = 1, m.end(), 0, []
        while i < len(text) and depth:
            c = text[i]
            if c == '"':
                lit = LITERAL.match(text, i)
                if lit:
                    if braces == 0:
                        args.append(unescape(lit.group(1)))
                    i = lit.end()
                    continue
            depth += c == "("
            depth -= c == ")"
            braces += c == "{"
            braces -= c == "}"
            i += 1
        yield from args


def scene_texts(root):
    for path in glob.glob(os.path.join(root, "content", "scenes", "*.json")) + \
            glob.glob(os.path.join(root, "content", "templates", "*.json")):
        if os.path.splitext(os.path.basename(path))[0] in SKIP_SCENES:
            continue
        data = json.load(open(path, encoding="utf-8"))

        def walk(o):
            for c in o.get("components", []):
                t = c.get("text", "")
                if c.get("class") in ("ScreenText", "WorldText", "ImageWords") and re.search(r"[A-Za-z]", t) and \
                        not re.search(r"\d", t):
                    yield t
            for ch in o.get("children", []):
                yield from walk(ch)
        for o in data.get("objects", [data]):
            yield from walk(o)


def messages(root):
    found = set()
    for folder in ("game", "app"):
        for path in glob.glob(os.path.join(root, folder, "**", "*.*"), recursive=True):
            if path.endswith((".cpp", ".h")):
                found.update(call_literals(open(path, encoding="utf-8").read()))
    found.update(scene_texts(root))
    return sorted(m for m in found if m.strip())


def parse_po(path):
    entries, msgid, msgstr, into = {}, None, None, None
    fuzzy = False

    def flush():
        if msgid and msgstr and not fuzzy:
            entries[msgid] = msgstr
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        line = line.rstrip()
        if not line:
            flush()
            msgid, msgstr, into, fuzzy = None, None, None, False
        elif line.startswith("#,") and "fuzzy" in line:
            fuzzy = True
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid "):
            flush()
            msgid, msgstr, into = unescape(line[7:-1]), None, "id"
        elif line.startswith("msgstr "):
            msgstr, into = unescape(line[8:-1]), "str"
        elif line.startswith('"'):
            if into == "id":
                msgid += unescape(line[1:-1])
            elif into == "str":
                msgstr += unescape(line[1:-1])
    return entries


def main():
    root = sys.argv[1]
    wanted = messages(root)
    if "--check" not in sys.argv:
        print("\n".join(m.replace("\n", "\\n") for m in wanted))
        return 0
    missing = []
    catalogues = sorted(glob.glob(os.path.join(root, "content", "locale", "*.po")))
    if not catalogues:
        print("no catalogues in content/locale")
        return 1
    for path in catalogues:
        have = parse_po(path)
        for m in wanted:
            if m not in have:
                missing.append(f"{os.path.basename(path)}: no translation of {m!r}")
    print("\n".join(missing) if missing else f"{len(wanted)} messages, each in {len(catalogues)} catalogues")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
