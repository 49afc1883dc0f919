"""Fails when a committed file under content/ differs from what its script
writes now: a script edited without being run, or a file edited by hand.
Run by the test suite; run generate.py to bring content/ up to date."""
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
scratch = tempfile.mkdtemp(prefix="fletcher-content-")
os.environ["FLETCHER_CONTENT_OUT"] = scratch
sys.path.insert(0, here)

import generate  # noqa: E402  (reads FLETCHER_CONTENT_OUT when imported)
import scenekit  # noqa: E402

generate.main()
content = os.path.join(scenekit.ROOT, "content")
stale = []
for rel in sorted(set(scenekit.WRITTEN)):
    committed = os.path.join(content, rel)
    fresh = os.path.join(scratch, rel)
    with open(fresh, "rb") as f:
        want = f.read()
    have = open(committed, "rb").read() if os.path.exists(committed) else None
    if have != want:
        stale.append(rel + (" (missing)" if have is None else ""))
shutil.rmtree(scratch, ignore_errors=True)
# Every other file is listed as kept by hand, and none listed is generated.
hand_kept = set()
with open(os.path.join(content, "hand-kept.txt")) as f:
    for line in f:
        line = line.split("#", 1)[0].strip()
        if line:
            hand_kept.add(line)
present = set()
for folder, _, files in os.walk(content):
    for name in files:
        rel = os.path.relpath(os.path.join(folder, name), content)
        if rel != "hand-kept.txt":
            present.add(rel)
written = set(scenekit.WRITTEN)
orphans = sorted(present - written - hand_kept)
listed_wrongly = sorted((hand_kept & written) | (hand_kept - present))
print("%d generated files checked against content/, %d kept by hand" % (len(written), len(hand_kept)))
if orphans:
    print("content/ holds files no script writes and hand-kept.txt does not list:")
    for rel in orphans:
        print("  " + rel)
if listed_wrongly:
    print("content/hand-kept.txt lists files that are generated or missing:")
    for rel in listed_wrongly:
        print("  " + rel)
if orphans or listed_wrongly:
    sys.exit(1)
if stale:
    print("content/ is out of date with tools/scenes (run python3 tools/scenes/generate.py):")
    for rel in stale:
        print("  " + rel)
    sys.exit(1)
