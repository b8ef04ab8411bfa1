#!/usr/bin/env bash
# Makes the chime played when a member joins or leaves the live class: two soft notes of our own,
# written as WAV by a few lines of Python.
#   resources/audioTest/make-chime.sh      (writes io.wav beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python3 - "$here/io.wav" <<'PY'
import math, struct, sys, wave

RATE = 22050

def note(freq, seconds):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / (RATE * 0.005)) * math.exp(-5.0 * t / seconds)
        out.append(0.4 * env * (0.85 * math.sin(2 * math.pi * freq * t) + 0.15 * math.sin(6 * math.pi * freq * t)))
    return out

samples = note(880.0, 0.16) + note(1318.51, 0.28)
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))
PY
