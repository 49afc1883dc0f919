#!/usr/bin/env python3
"""Prints the gtest filter of the tests that open a window or draw on the
X display, found in the test sources rather than kept by hand: ctest runs
them one at a time, so that no test's window takes another's focus.

A test needs the display when its own body asks for one
(PrivateDisplay::ensure, or reads DISPLAY), or when its fixture, or a
fixture that fixture derives from, asks for one.

Usage: display_tests.py TESTS_DIR [HEADER ...]
"""
import pathlib
import re
import sys

ASKS = re.compile(r'PrivateDisplay::ensure|getenv\("DISPLAY"\)')
CLASS = re.compile(r'^(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{]+)\{', re.M)
TEST = re.compile(r'^\s*(TEST|TEST_F|TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*\)', re.M)


def pieces(text, pattern):
    """Each match of pattern with the text up to the next class or test."""
    starts = sorted(m.start() for m in list(CLASS.finditer(text)) + list(TEST.finditer(text)))
    for m in pattern.finditer(text):
        later = [s for s in starts if s > m.start()]
        yield m, text[m.start():later[0] if later else len(text)]


def main():
    root = pathlib.Path(sys.argv[1])
    files = sorted(root.rglob("*.cpp")) + sorted(root.rglob("*.h"))
    texts = {p: p.read_text(errors="replace") for p in files}
    bases, asking = {}, set()
    for text in texts.values():
        for m, body in pieces(text, CLASS):
            bases[m.group(1)] = re.findall(r"(\w+)\s*(?:,|$)", m.group(2).replace("public", " ").strip())
            if ASKS.search(body):
                asking.add(m.group(1))

    def needs(cls, seen=()):
        return cls in asking or any(b not in seen and needs(b, seen + (cls,)) for b in bases.get(cls, []))

    filters = []
    for text in texts.values():
        for m, body in pieces(text, TEST):
            kind, suite, name = m.groups()
            if ASKS.search(body) or (kind != "TEST" and needs(suite)):
                filters.append(f"*/{suite}.{name}/*" if kind == "TEST_P" else f"{suite}.{name}")
    print(":".join(sorted(set(filters))))


if __name__ == "__main__":
    main()
