#!/usr/bin/env python3
"""Writes the manual page fletcher(6) from the program's own option table
(`fletcher --help`), so the page can never fall behind the options.

Usage: manpage.py FLETCHER_BINARY OUT_FILE
The page's date is $SOURCE_DATE_EPOCH's (reproducible builds), else today's.
"""
import datetime
import os
import re
import subprocess
import sys
import textwrap


def roff(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def option_names(names):
    """'--fps N' -> bold option, italic argument; commas between names kept."""
    out = []
    for part in names.split(", "):
        words = part.split(" ")
        piece = f"\\fB{roff(words[0])}\\fR"
        if len(words) > 1:
            piece += " \\fI" + roff(" ".join(words[1:])) + "\\fR"
        out.append(piece)
    return ", ".join(out)


def lines(text):
    """Source lines of at most 78 characters (mandoc's style)."""
    return textwrap.wrap(text, 78, break_long_words=False, break_on_hyphens=False)


def entries(title, rows):
    page = [f".SH {title}"]
    for head, text in rows:
        page += [".TP", head, *lines(text)]
    return page


def main():
    binary, out = sys.argv[1], sys.argv[2]
    usage = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([binary, "--version"], check=True, capture_output=True, text=True).stdout.split()[1]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    when = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch else datetime.datetime.now(
        datetime.timezone.utc)
    options = []  # (names, meaning lines)
    for line in usage.splitlines()[1:]:
        m = re.match(r"  (-\S.*?)(?:\s{2,}(.*))?$", line)
        if m:
            options.append([m.group(1), [m.group(2)] if m.group(2) else []])
        elif options and line.strip():
            options[-1][1].append(line.strip())
    page = [
        f'.TH FLETCHER 6 {when:%Y-%m-%d} "fletcher {version}" "Games"',
        ".SH NAME",
        "fletcher \\- 3D archery game: shoot the apples, spare the man",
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
        page += [".TP", option_names(names), *lines(roff(" ".join(meaning)))]
    page += entries("KEYS", [
        ("\\fBEsc\\fR", "Pause or resume play; on a menu, go back a page."),
        ("\\fBP\\fR", "Pause or resume play."),
        ("\\fBM\\fR", "Switch the sound off or on (remembered)."),
        ("\\fBArrows\\fR", "On a menu, move the focus between its buttons; in play, with Space held, aim."),
        ("\\fBEnter\\fR", "Press the focused button, or the one play waits on (classic mode's next distance)."),
        ("\\fBSpace\\fR", "Hold to draw the bow, let go to shoot."),
        ("\\fBF11\\fR", "Switch between a window and the full screen."),
        ("\\fBF12\\fR", "Save a screenshot into the pictures folder."),
        ("Gamepad", "A is Enter, B and Back are Esc, Start is P, the D-pad is the arrows; in play the left stick "
                    "aims and A or the right trigger draws."),
    ])
    page += entries("FILES", [
        ("\\fI$XDG_DATA_HOME/fletcher/progress.db\\fR",
         "Saved progress (default \\fI~/.local/share/fletcher/progress.db\\fR); a damaged one is kept aside as "
         "\\fIprogress.db.damaged\\-\\fR\\fItime\\fR."),
        ("\\fI$XDG_CONFIG_HOME/fletcher/window.json\\fR",
         "The window's size, place and mode (default \\fI~/.config/fletcher/window.json\\fR)."),
        ("\\fI$XDG_STATE_HOME/fletcher/logs/\\fR",
         "The logs and recorded input of the newest five runs, and crash reports "
         "(default \\fI~/.local/state/fletcher/logs/\\fR)."),
        ("\\fI$XDG_CACHE_HOME/fletcher/programs/\\fR",
         "Linked shader programs, rebuilt when the graphics driver changes (default \\fI~/.cache/fletcher/programs/\\fR)."),
        ("\\fIXDG_PICTURES_DIR\\fR",
         "Screenshots taken with F12 (the pictures folder of \\fI~/.config/user\\-dirs.dirs\\fR, else "
         "\\fI~/Pictures\\fR)."),
    ])
    page += entries("ENVIRONMENT", [
        ("\\fBFLETCHER_DATA\\fR", "The game's data folder, when it is not where the game was installed."),
    ])
    page += entries("EXIT STATUS", [
        ("\\fB0\\fR", "The game ended normally."),
        ("\\fB1\\fR", "Content that does not load, a dump or recording that cannot be written, or a fault."),
        ("\\fB2\\fR", "Options or an input file that do not parse, or no game data found."),
    ])
    with open(out, "w") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
