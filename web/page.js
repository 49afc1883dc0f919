// The page around the game: the options from the address, the loading bar,
// the saved progress kept in the browser's storage, the audio unlock, full
// screen, and (for tests) the run's results posted back to the server.
"use strict";
(function () {
  const $ = id => document.getElementById(id);

  function problem(title, text) {
    $("loading").style.display = "none";
    $("problem-title").textContent = title;
    $("problem-text").textContent = text;
    $("problem").style.display = "flex";
  }

  if (!document.createElement("canvas").getContext("webgl2")) {
    problem("This browser cannot show Fletcher",
            "Fletcher draws with WebGL 2, which this browser has not got or has turned off. " +
            "A current Firefox, Chrome, Edge or Safari has it; where it is off, turning on " +
            "hardware acceleration in the browser's settings brings it back.");
    return;
  }

  // The driver's options from the address: ?scene=InGame&set=Level=3&frames=600&autoplay.
  // "report=NAME" is the page's own: the run's output goes back to the
  // server it came from, under that name. "input" is a script's text (with
  // its newlines) or the address of one, written into the game's files.
  const query = new URLSearchParams(location.search);
  const report = query.get("report");
  const args = [];
  const outputs = [];  // files the run writes that a test wants back
  let input = null;
  for (const [key, value] of query) {
    if (key === "report") continue;
    if (key === "input") { input = value; args.push("--input=/tmp/input.txt"); continue; }
    args.push(value === "" ? "--" + key : "--" + key + "=" + value);
    if ((key === "dump" || key === "screenshot" || key === "audio-wav" || key === "record") && value)
      outputs.push(value);
  }
  if (!query.has("screen"))
    args.push("--screen=" + Math.max(320, innerWidth) + "x" + Math.max(240, innerHeight));

  // The canvas's pixels: the device's ratio, capped where it would draw more
  // than a 1920x1080 screen's pixels (a phone's 3x buys little and costs the
  // frame).
  const deviceRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, "devicePixelRatio", {
    configurable: true,
    get: () => Math.max(1, Math.min(deviceRatio, 2, Math.sqrt(1920 * 1080 / (innerWidth * innerHeight)))),
  });

  // Browsers start audio locked until a gesture: every context the game
  // opens is resumed at the first touch, click or key.
  const contexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = function (...a) { const c = new Original(...a); contexts.push(c); return c; };
    window[name].prototype = Original.prototype;
  }
  const unlock = () => { for (const c of contexts) if (c.state !== "running") c.resume(); };
  for (const type of ["pointerdown", "touchend", "keydown", "mousedown"])
    addEventListener(type, unlock, { capture: true, passive: true });

  // Full screen from a button (a browser allows it only from a gesture).
  const fullscreen = $("fullscreen");
  if (document.fullscreenEnabled || document.webkitFullscreenEnabled) {
    fullscreen.style.display = "block";
    fullscreen.addEventListener("click", () => {
      const root = document.documentElement;
      if (document.fullscreenElement || document.webkitFullscreenElement)
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      else (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
      $("canvas").focus();
    });
    const shown = () => { fullscreen.style.display = (document.fullscreenElement ? "none" : "block"); };
    document.addEventListener("fullscreenchange", shown);
  }

  // What a test reads: the printed lines, then each output file, then the
  // exit status (last, so a reader waiting for it has everything).
  const post = (name, body) =>
    fetch("/report/" + encodeURIComponent(report) + "/" + name, { method: "POST", body: body });
  const lines = [];
  let flushing = null;
  function flushLines() {
    if (report === null || flushing || !lines.length) return flushing || Promise.resolve();
    const text = lines.splice(0).join("\n") + "\n";
    flushing = post("log", text).catch(() => {}).finally(() => { flushing = null; });
    return flushing.then(flushLines);
  }
  function printed(text, toConsole) {
    toConsole(text);
    if (report !== null) { lines.push(text); setTimeout(flushLines, 0); }
  }

  // Saved progress (and the game's remembered settings) live in folders kept
  // in the browser's IndexedDB: read back before the game starts, written out
  // shortly after every change, and once more when the page is hidden.
  const kept = ["/home/web_user/.local/share/fletcher", "/home/web_user/.config/fletcher"];
  let syncing = false, again = false, failing = false, unread = false;
  function keep() {
    // What could not be read is never written over: a write mirrors the
    // folders, and would drop the progress the browser still holds.
    if (unread) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, error => {
      syncing = false;
      if (error && !failing)
        printed("saved progress: the browser's storage refused it (" + (error.message || error.name || error) +
                "); progress is kept for this visit and saved again with the next change", console.warn);
      failing = !!error;
      if (again) { again = false; setTimeout(keep, 0); }
    });
  }
  // The store's own fsync writes it through (see mountKept); the settings
  // file is written without one: the folders are looked at a few times a
  // second and kept when a file changed.
  let lastSeen = "";
  function lookForChanges() {
    let seen = "";
    for (const folder of kept)
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const st = FS.stat(folder + "/" + name);
        seen += name + ":" + st.size + ":" + st.mtime.getTime() + ";";
      }
    if (seen !== lastSeen) { lastSeen = seen; keep(); }
  }
  document.addEventListener("visibilitychange", () => { if (document.hidden) keep(); });

  function writeInput() {
    if (input === null) return;
    Module.addRunDependency("input");
    (input.includes("\n") ? Promise.resolve(input)
                          : fetch(input).then(r => { if (!r.ok) throw new Error(r.status); return r.text(); }))
      .then(text => FS.writeFile("/tmp/input.txt", text))
      .catch(error => printed("input: " + input + " could not be read (" + error.message + ")", console.warn))
      .finally(() => Module.removeRunDependency("input"));
  }

  function mountKept() {
    // SQLite's fsync writes the folder through to IndexedDB as well (the
    // build's Asyncify lets it wait for that): after a failed read those
    // writes are skipped too, and the store goes on in memory.
    const sync = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, done) => (unread && !populate) ? done(null) : sync(mount, populate, done);
    for (const folder of kept) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    }
    Module.addRunDependency("saved-progress");
    FS.syncfs(true, error => {
      unread = !!error;
      if (error)
        printed("saved progress: the browser's storage could not be read (" + (error.message || error) +
                "); this visit starts with nothing saved and keeps nothing, leaving what the storage holds " +
                "as it is", console.warn);
      lookForChanges();
      setInterval(lookForChanges, 200);
      Module.removeRunDependency("saved-progress");
    });
  }

  async function finished(status) {
    await new Promise(resolve => {
      keep();
      const wait = () => (syncing || again) ? setTimeout(wait, 20) : resolve();
      wait();
    });
    if (report === null) return;
    await flushLines();
    for (const path of outputs) {
      let bytes = null;
      try { bytes = FS.readFile(path); } catch (e) { /* not written: the test says so */ }
      if (bytes) await post(path.split("/").pop(), bytes).catch(() => {});
    }
    await post("exit", String(status)).catch(() => {});
  }

  // Each scene as it first shows, with its time since the page began to
  // load (the bench reads how long the title menu takes).
  window.fletcherScenes = [];

  // Quitting from the game's menu ends the run; the page offers it again.
  function closed() {
    problem("Thanks for playing", "Fletcher has closed. Reload the page to play again; your progress is kept.");
    const again = document.createElement("button");
    again.textContent = "Play again";
    again.className = "again";
    again.onclick = () => location.reload();
    $("problem").appendChild(again);
  }

  const bar = $("fill"), bytes = $("bytes");
  const mib = n => (n / 1048576).toFixed(1) + " MB";
  window.Module = {
    canvas: $("canvas"),
    arguments: args,
    preRun: [mountKept, writeInput],
    print: text => printed(text, console.log),
    printErr: text => printed(text, console.warn),
    // "Downloading data... (done/total)" while the data loads.
    setStatus: text => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
        bytes.textContent = mib(Number(m[1])) + " of " + mib(Number(m[2]));
      } else if (text) bytes.textContent = text.replace(/\.\.\.$/, "…");
    },
    monitorRunDependencies: left => { if (!left) bar.style.width = "100%"; },
    onRuntimeInitialized: () => { $("loading").style.display = "none"; $("canvas").focus(); },
    onSceneShown: name => window.fletcherScenes.push({ scene: name, ms: performance.now() }),
    onExit: status => { finished(status); if (report === null) closed(); },
    onAbort: what => {
      printed("fletcher: stopped: " + what, console.error);
      problem("Fletcher stopped", "Something went wrong: " + what + ". Reloading the page starts it again; " +
              "your progress is kept.");
      finished(134);
    },
  };
  const script = document.createElement("script");
  script.src = "fletcher.js";
  script.onerror = () => problem("Fletcher could not load", "The game's files did not arrive. Check the connection and reload.");
  document.body.appendChild(script);
})();
