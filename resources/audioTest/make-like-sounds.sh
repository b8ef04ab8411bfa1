#!/usr/bin/env bash
# Makes the six like effects' sounds: short jingles of our own, written as WAV by a few lines of
# Python and encoded to MP3 with GStreamer (gstreamer1.0-tools, -plugins-good).
#   resources/audioTest/make-like-sounds.sh      (writes the .mp3 files beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'PY'
import math, struct, sys, wave

RATE = 44100

def note(freq, beats, tempo=0.11, bright=0.25):
    n = int(RATE * beats * tempo)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / (RATE * 0.005)) * math.exp(-4.0 * t / (beats * tempo))
        v = (1 - bright) * math.sin(2 * math.pi * freq * t) + bright * math.sin(6 * math.pi * freq * t)
        out.append(0.5 * env * v)
    return out

def jingle(name, notes, **kw):
    samples = []
    for freq, beats in notes:
        samples += note(freq, beats, **kw) if freq else [0.0] * int(RATE * beats * 0.11)
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<hh", int(s * 32767), int(s * 32767)) for s in samples))

C5, D5, E5, F5, G5, A5, B5, C6, E6, G6 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77, 1046.5, 1318.5, 1568.0
jingle("praiseSoundEffect", [(C5, 1), (E5, 1), (G5, 1), (C6, 4), (0, 1)])        # a fanfare
jingle("love", [(A5, 2), (F5, 2), (A5, 1), (C6, 4), (0, 1)], bright=0.1)         # soft and warm
jingle("fairyStick", [(C6, 1), (E6, 1), (G6, 1), (E6, 1), (G6, 1), (C6 * 2, 4)], bright=0.4)  # a glitter run
jingle("car", [(G5 / 2, 2), (0, 1), (G5 / 2, 2), (C5, 4), (0, 1)], bright=0.5)   # two honks
jingle("great", [(G5, 1), (G5, 1), (C6, 2), (B5, 1), (C6, 4), (0, 1)])           # well done
jingle("thumbs", [(D5, 1), (G5, 1), (B5, 1), (D5 * 2, 4), (0, 1)])               # a nod up
PY

for name in praiseSoundEffect love fairyStick car great thumbs; do
  gst-launch-1.0 -q filesrc location="$tmp/$name.wav" ! wavparse ! audioconvert \
    ! lamemp3enc target=bitrate bitrate=64 cbr=true ! xingmux ! filesink location="$here/$name.mp3"
done
