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
print("%d generated files checked against content/" % len(set(scenekit.WRITTEN)))
if stale:
    print("content/ is out of date with tools/scenes (run python3 tools/scenes/generate.py):")
    for rel in stale:
        print("  " + rel)
    sys.exit(1)
