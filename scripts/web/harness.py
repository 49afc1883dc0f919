"""The page served on 127.0.0.1 and opened in headless Chromium, each load's
results (printed lines, dump, screenshot, exit status) posted back by the
page and read here: what scripts/web/test and the bench's browser section
run the browser build with."""

import functools
import http.server
import json
import os
import tempfile
import threading
import time
import urllib.parse

import cdp

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build-web")
RUN_TIMEOUT = float(os.environ.get("FLETCHER_WEB_TIMEOUT", "600"))


class Reports(http.server.SimpleHTTPRequestHandler):
    """The page's files, and POST /report/CASE/NAME into the reports folder."""

    reports = None

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        parts = urllib.parse.unquote(self.path.split("?")[0]).strip("/").split("/")
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if len(parts) != 3 or parts[0] != "report" or any(p in ("", ".", "..") or "/" in p for p in parts[1:]):
            self.send_response(404)
            self.end_headers()
            return
        folder = os.path.join(self.reports, parts[1])
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, parts[2]), "ab") as f:
            f.write(body)
        self.send_response(204)
        self.end_headers()


class Run:
    """What one page load posted back."""

    def __init__(self, folder, status):
        self.folder = folder
        self.status = status
        log = os.path.join(folder, "log")
        self.log = open(log, encoding="utf-8", errors="replace").read() if os.path.exists(log) else ""

    def file(self, name):
        return os.path.join(self.folder, name)

    def dump(self):
        with open(self.file("dump.json")) as f:
            return json.load(f)


class WebTest:
    def __init__(self):
        self.reports = tempfile.mkdtemp(prefix="fletcher-web-test-")
        handler = functools.partial(type("Handler", (Reports,), {"reports": self.reports}), directory=WEB)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.browser = cdp.Browser(1280, 720)
        self.failures = []
        self.count = 0

    def load(self, name, options):
        """Opens the page with these driver options; waits for the run to end."""
        query = [("report", name)]
        for key, value in options:
            query.append((key, value))
        url = self.base + "?" + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)
        started = time.time()
        self.browser.open(url)
        exit_file = os.path.join(self.reports, name, "exit")
        while not os.path.exists(exit_file):
            if time.time() - started > RUN_TIMEOUT:
                return Run(os.path.join(self.reports, name), None)
            time.sleep(0.2)
        time.sleep(0.1)  # the exit is posted last; let its write finish
        return Run(os.path.join(self.reports, name), int(open(exit_file).read().strip() or "-1"))

    def shown(self, scene, timeout):
        """Waits until the page has shown this scene."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if any(s["scene"] == scene for s in self.browser.evaluate("window.fletcherScenes || []")):
                    return True
            except RuntimeError:  # the page was replaced as it was asked
                pass
            time.sleep(0.1)
        return False

    def touch(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
            time.sleep(0.1)

    KEYS = {"enter": ("Enter", 13), "up": ("ArrowUp", 38), "down": ("ArrowDown", 40), "left": ("ArrowLeft", 37),
            "right": ("ArrowRight", 39)}

    def key(self, name):
        code, vk = self.KEYS[name]
        for kind in ("rawKeyDown", "keyUp"):
            self.browser.call("Input.dispatchKeyEvent", type=kind, key=code, code=code, windowsVirtualKeyCode=vk,
                              nativeVirtualKeyCode=vk)
            time.sleep(0.08)
        time.sleep(0.15)

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.1)

    def check(self, name, ok, detail=""):
        self.count += 1
        print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + detail), flush=True)
        if not ok:
            self.failures.append(name)

    def close(self):
        self.browser.close()
        self.server.shutdown()
