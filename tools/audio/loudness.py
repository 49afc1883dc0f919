#!/usr/bin/env python3
"""Measures every generated sound clip and writes the mix table, docs/mix.md:
each clip's peak, its RMS, its loudest 400 ms, and how loud it is as the game
plays it (the player's gain from the play scene, or full gain for the
one-shots). The generator's loudness targets (tools/generators/sounds.cpp)
are set from this table.

Usage: loudness.py SOUNDS_DIR [OUT_FILE]   (e.g. build/generated/sounds)
"""
import array
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Who plays what: the play scene's players (by object) and the one-shots.
PLAYERS = {"soundclipps": ["levelcomplete", "bowpull", "bowrelease", "arrowhit", "bottleburst", "potburst"],
           "soundbg": ["bgloop"], "beep": ["beep"]}
ONE_SHOTS = ["LEVELFAIL", "LEVELFAIL2", "HitPerson", "Click"]
# Played by something else: said in words.
OTHERS = {"appleburst": "each burst effect, 2 × 0.5, fading beyond 15 units",
          "cannon": "not played yet", "targethit": "each range target hit effect, 0.6, fading beyond 15 units",
          "menuloop": "menus"}


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def read_pcm(path):
    """(channels, rate, 16-bit samples) of a .wav, or of an .ogg decoded by sox."""
    import io
    import subprocess
    import wave
    if path.endswith(".ogg"):
        data = subprocess.run(["sox", path, "-t", "wav", "-b", "16", "-e", "signed-integer", "-"],
                              check=True, capture_output=True).stdout
        w = wave.open(io.BytesIO(data))
    else:
        w = wave.open(path)
    return w.getnchannels(), w.getframerate(), array.array("h", w.readframes(w.getnframes()))


def measure(path):
    ch, rate, a = read_pcm(path)
    peak = max(abs(v) for v in a) / 32768
    rms = math.sqrt(sum(v * v for v in a) / len(a)) / 32768
    win = int(0.4 * rate) * ch
    loudest = 0
    for i in range(0, max(1, len(a) - win + 1), max(1, win // 4)):
        seg = a[i:i + win]
        loudest = max(loudest, math.sqrt(sum(v * v for v in seg) / len(seg)) / 32768)
    return peak, rms, loudest


def gains():
    scene = json.load(open(os.path.join(ROOT, "content", "scenes", "InGame.json")))
    out = {name: 1.0 for name in ONE_SHOTS}
    for o in scene["objects"]:
        for player, clips in PLAYERS.items():
            if o["name"] == player:
                vol = next((c.get("volume", 1) for c in o.get("components", []) if c["class"] == "AudioSource"), 1)
                for clip in clips:
                    out[clip] = vol
    return out


def main():
    sounds = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "mix.md")
    g = gains()
    lines = ["# The mix", "",
             "Written by `tools/audio/loudness.py` from the generated clips. Loudest 400 ms is the RMS of the",
             "clip's loudest 0.4 s; as played adds the gain the game plays it at (the play scene's player, or",
             "full gain for one-shots). The mix's limiter holds every peak under -1 dBFS.", "",
             "| clip | peak (dBFS) | RMS (dBFS) | loudest 400 ms (dBFS) | played at | as played (dBFS) |",
             "|---|---|---|---|---|---|"]
    for f in sorted(os.listdir(sounds), key=str.lower):
        if not f.endswith((".wav", ".ogg")):
            continue
        name = f[:-4]
        peak, rms, loudest = measure(os.path.join(sounds, f))
        gain = g.get(name)
        played = f"{gain:g}" if gain is not None else OTHERS.get(name, "")
        heard = f"{db(loudest * gain):.1f}" if gain is not None else ""
        lines.append(f"| {name} | {db(peak):.1f} | {db(rms):.1f} | {db(loudest):.1f} | {played} | {heard} |")
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print(f"loudness: wrote {out}")


if __name__ == "__main__":
    main()
