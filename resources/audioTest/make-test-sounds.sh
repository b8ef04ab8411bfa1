#!/usr/bin/env bash
# Makes the two test sounds the device test plays: short tunes of our own, written as WAV by a
# few lines of Python and encoded to MP3 with GStreamer (gstreamer1.0-tools, -plugins-good).
#   resources/audioTest/make-test-sounds.sh      (writes the .mp3 files beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'PY'
import math, struct, sys, wave

RATE = 44100

def note(freq, beats, tempo=0.22):
    # A plucked tone: quick attack, gentle decay, a soft octave above for colour.
    n = int(RATE * beats * tempo)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / (RATE * 0.01)) * math.exp(-3.0 * t / (beats * tempo))
        v = 0.8 * math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(4 * math.pi * freq * t)
        out.append(0.45 * env * v)
    return out

def tune(name, notes):
    samples = []
    for freq, beats in notes:
        samples += note(freq, beats) if freq else [0.0] * int(RATE * beats * 0.22)
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<hh", int(s * 32767), int(s * 32767)) for s in samples)
        w.writeframes(frames)

C5, D5, E5, F5, G5, A5, B5, C6 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77, 1046.5
# Rising and settling: the student edition's sound.
tune("studentPlayerTest", [(C5, 1), (E5, 1), (G5, 1), (C6, 2), (G5, 1), (A5, 1), (G5, 1), (E5, 2),
                           (F5, 1), (D5, 1), (G5, 1), (C5, 3), (0, 1)])
# Falling and answering: the other editions' sound.
tune("teacherPlayerTest", [(G5, 1), (E5, 1), (C5, 2), (D5, 1), (F5, 1), (A5, 2), (G5, 1), (B5, 1),
                           (D5, 1), (C6, 3), (0, 1)])
PY

for name in studentPlayerTest teacherPlayerTest; do
  gst-launch-1.0 -q filesrc location="$tmp/$name.wav" ! wavparse ! audioconvert \
    ! lamemp3enc target=bitrate bitrate=64 cbr=true ! xingmux ! filesink location="$here/$name.mp3"
done
