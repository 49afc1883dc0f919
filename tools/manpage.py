#!/usr/bin/env python3
"""Writes the manual page fletcher(6) from the program's own option table
(`fletcher --help`), so the page can never fall behind the options.

Usage: manpage.py FLETCHER_BINARY OUT_FILE
"""
import re
import subprocess
import sys


def roff(text):
    return text.replace("\\", "\\\\").replace("-", "\\-")


def main():
    binary, out = sys.argv[1], sys.argv[2]
    usage = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([binary, "--version"], check=True, capture_output=True, text=True).stdout.split()[1]
    options = []  # (names, meaning lines)
    for line in usage.splitlines()[1:]:
        m = re.match(r"  (-\S.*?)(?:\s{2,}(.*))?$", line)
        if m:
            options.append([m.group(1), [m.group(2)] if m.group(2) else []])
        elif options and line.strip():
            options[-1][1].append(line.strip())
    page = [
        f'.TH FLETCHER 6 "" "fletcher {version}" "Games"',
        ".SH NAME",
        "fletcher \\- a small 3D archery game",
        ".SH SYNOPSIS",
        ".B fletcher",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        "Touch or click to draw the bow, drag to aim, let go to loose an arrow that flies",
        "under real physics toward the apples set on and around a character. Burst the",
        "apples to win a level; hit the character and the level is lost.",
        ".SH OPTIONS",
    ]
    for names, meaning in options:
        page += [".TP", f"\\fB{roff(names)}\\fR", roff(" ".join(meaning))]
    page += [
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/fletcher/progress.db\\fR",
        "Saved progress (default \\fI~/.local/share/fletcher/progress.db\\fR).",
        ".SH ENVIRONMENT",
        ".TP",
        "\\fBFLETCHER_DATA\\fR",
        "The game's data folder, when it is not beside the program.",
    ]
    with open(out, "w") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
