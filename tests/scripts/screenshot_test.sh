#!/usr/bin/env bash
# Draws the RenderTest scene in a real window under Xvfb, saves frame 4 and checks that sprites,
# world text and the interface stand where the camera puts them, in their colours, drawn in
# sorting-layer order, mirrored by a negative scale and faded by a canvas group, and that a game
# sent to the background draws nothing more.
set -euo pipefail
program=$1
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the first free number from 90 up.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "FAIL: no free X display number"; exit 1; }
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

# X and the GL stack keep some memory to the end; that is theirs, not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
DISPLAY=":$display" "$program" --scene RenderTest --window 1280x720 --frames 6 --fixed-dt 0.02 \
  --data-dir "$work/save" --screenshot "$work/shot.bmp" --at-frame 4
[ -s "$work/shot.bmp" ] || { echo "FAIL: no screenshot"; exit 1; }

# Asked for a picture alone, the program ends once it is saved.
DISPLAY=":$display" timeout 120 "$program" --scene RenderTest --window 1280x720 --fixed-dt 0.02 \
  --data-dir "$work/save" --screenshot "$work/alone.bmp" --at-frame 4 ||
  { echo "FAIL: a run asked only for a screenshot did not end by itself (exit $?)"; exit 1; }
[ -s "$work/alone.bmp" ] || { echo "FAIL: no screenshot of the run asked only for one"; exit 1; }

# Sent to the background at frame 2, the game draws nothing more: no picture of frame 4.
printf '2 background\n' >"$work/away.txt"
if DISPLAY=":$display" "$program" --scene RenderTest --window 1280x720 --frames 6 --fixed-dt 0.02 \
     --data-dir "$work/save" --input "$work/away.txt" --screenshot "$work/away.bmp" --at-frame 4 2>"$work/away.log"; then
  echo "FAIL: a frame was drawn in the background"; exit 1
fi
[ ! -e "$work/away.bmp" ] || { echo "FAIL: a screenshot was taken in the background"; exit 1; }

python3 - "$work/shot.bmp" <<'PY'
import struct, sys

data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM", "not a BMP"
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bpp = struct.unpack_from("<iiHH", data, 18)
assert (width, abs(height), bpp) == (1280, 720, 24), f"unexpected picture {width}x{height}x{bpp}"
row = (width * 3 + 3) & ~3

def pixel(x, y):  # x, y from the top-left corner
    r_ = y if height < 0 else height - 1 - y
    i = offset + r_ * row + x * 3
    b, g, r = data[i:i + 3]
    return r, g, b

# The scene's camera: at (1, 0.5), orthographic size 5, so 72 pixels per unit at 720 pixels high.
def world(wx, wy):
    return int(round(640 + (wx - 1) * 72)), int(round(360 - (wy - 0.5) * 72))

# The canvas: 1920x1080 reference units shown at 1280x720, from the bottom-left corner.
def canvas(cx, cy):
    return int(round(cx * 1280 / 1920)), int(round(720 - cy * 720 / 1080))

failures = []
def near(name, at, want, tol=14):
    got = pixel(*at)
    if any(abs(a - b) > tol for a, b in zip(got, want)):
        failures.append(f"{name}: pixel {at} is {got}, expected about {want}")

def some(name, at, radius, test, expect=True):
    x0, y0 = at
    found = any(test(pixel(x, y)) for x in range(x0 - radius, x0 + radius + 1) for y in range(y0 - radius, y0 + radius + 1))
    if found != expect:
        failures.append(f"{name}: {'no' if expect else 'a'} matching pixel within {radius} of {at}")

near("camera background", (20, 300), (0x20, 0x30, 0x50))
near("ground tinted red, alone", world(-4.1, -1.96), (196, 0, 0))
near("ground tinted green over it: a later sorting layer wins over a higher order", world(-3.1, -1.96), (0, 131, 0))
near("rotated star, centre", world(1, -0.5), (255, 225, 77), tol=30)
light = lambda p: p[0] > 225 and p[1] > 170
some("heart mirrored by its negative scale: highlight on the right", world(3.298, -0.198), 3, light)
some("heart mirrored: no highlight on the left", world(2.702, -0.198), 3, light, expect=False)
x0, y0 = world(-2, 2.5)
white = sum(1 for x in range(x0 - 230, x0 + 230) for y in range(y0 - 45, y0 + 45) if min(pixel(x, y)) > 235)
if white < 800:
    failures.append(f"world text: only {white} white pixels where QUILLBOX should stand")
near("interface badge anchored to the top-right corner", canvas(1740, 950), (0xE0, 0x20, 0xC0))
near("white under a group of alpha 0.5", canvas(160, 960), (143, 151, 167))
near("sliced panel, inside", canvas(700, 170), (0xFF, 0xF3, 0xDA))
x0, y0 = canvas(960, 170)
ink = sum(1 for x in range(x0 - 150, x0 + 150) for y in range(y0 - 30, y0 + 30) if max(pixel(x, y)) < 140)
if ink < 300:
    failures.append(f"panel label: only {ink} dark pixels where 'Score: 120' should stand")

if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print(f"ok: screenshot checked ({white} text pixels, {ink} label pixels)")
PY
