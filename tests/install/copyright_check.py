#!/usr/bin/env python3
"""Every third-party header compiled into the game or its generators, and
every font whose glyphs the generators draw, has an entry in
packaging/copyright (its "Headers used:" list, or the font's file name).

Usage: copyright_check.py SOURCE_DIR
"""
import fnmatch
import pathlib
import re
import sys

# Header families that are compiled in (header-only libraries, or stb's
# implementations in the generators), as they are included.
THIRD_PARTY = re.compile(r'#include <((?:stb_[a-z_]+\.h)|(?:nlohmann/[\w./]+)|(?:glm/[\w./]+))>')


def main():
    root = pathlib.Path(sys.argv[1])
    copyright_text = (root / "packaging" / "copyright").read_text()
    listed = []
    for m in re.finditer(r"Headers used:(.*?)(?:\.\s|\.$)", copyright_text, re.S):
        listed += [h.strip() for h in m.group(1).replace("\n", " ").split(",") if h.strip()]
    sources = [p for d in ("engine", "app", "game", "tools") for p in (root / d).rglob("*") if p.suffix in (".cpp", ".h")]
    headers, fonts = set(), set()
    for p in sources:
        text = p.read_text(errors="replace")
        headers.update(THIRD_PARTY.findall(text))
        if p.parts[len(root.parts)] == "tools":
            fonts.update(re.findall(r"[\w-]+\.ttf", text))
    missing = [h for h in sorted(headers) if not any(fnmatch.fnmatch(h, pattern) for pattern in listed)]
    missing += [f for f in sorted(fonts) if f not in copyright_text]
    if not headers or not fonts:
        print("found no third-party headers or fonts: the scan is broken")
        return 1
    for m in missing:
        print(f"packaging/copyright has no entry for {m}")
    print(f"{len(headers)} headers and {len(fonts)} fonts checked")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
