#!/usr/bin/env python3
"""The code's layers import downward only: the engine knows no game and no
app; the game knows no app; each game folder imports only itself and the
folders below it, in this order (lowest first):

    state, ads, audio, ui, scenery, shooting, apple, range, screens, menus

Usage: layering_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

GAME_ORDER = ["state", "audio", "ui", "ads", "scenery", "shooting", "apple", "range", "screens", "menus"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|app)/[^"]+)"', re.M)


def main():
    root = pathlib.Path(sys.argv[1])
    faults, files = [], 0
    for layer in ("engine", "game"):
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            files += 1
            here = path.relative_to(root)
            for target in INCLUDE.findall(path.read_text(errors="replace")):
                top = target.split("/")[0]
                if layer == "engine" and top != "engine":
                    faults.append(f"{here}: the engine includes {target}")
                elif layer == "game" and top == "app":
                    faults.append(f"{here}: the game includes {target}")
                elif layer == "game" and top == "game":
                    src, dst = here.parts[1], target.split("/")[1]
                    if src not in GAME_ORDER or dst not in GAME_ORDER:
                        faults.append(f"{here}: game/{src if src not in GAME_ORDER else dst} has no place in the order")
                    elif GAME_ORDER.index(dst) > GAME_ORDER.index(src):
                        faults.append(f"{here}: game/{src} imports game/{dst}, which sits above it")
    for f in faults:
        print(f)
    print(f"{files} files checked, {len(faults)} imports against the layers")
    return 1 if faults or files == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
