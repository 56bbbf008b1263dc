#!/usr/bin/env bash
# Start-up time and peak memory of the glyph program, headless at 1080x1920,
# against a minimal SDL2 program that creates the same software renderer,
# draws one sprite and presents once, each to its first presented frame and
# out. The two run in pairs, one right after the other (which goes first
# alternates), and each pair gives a ratio, so that the machine's drift over
# the run stays out of it; the median ratio and the spread (least and
# most) are reported for the wall time and the processor time, for a warm
# launch (a data directory used before) and a first launch (a fresh data
# directory every run, as every new player has). The default headless run,
# which writes its last frame as a screenshot, is paired the same way with
# the run writing none.
#
#   bench/startup.sh [BUILD_DIR]     (default: $GLYPH_BUILD_DIR or build)
#   GLYPH_STARTUP_PAIRS=N            pairs of each kind (default 30)
#
# Targets (median ratios): warm wall <= 1.5, first launch wall <= 2.0, warm
# processor time <= 2.0, the screenshot's run <= 1.5 of the run without; peak memory within 2x of the minimal program's plus
# the decoded pixels of the textures glyph made (which it reports on its
# log). Exits 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${GLYPH_BUILD_DIR:-build}}

need=()
command -v python3 >/dev/null || need+=(python3)
if ((${#need[@]})); then
  echo "startup: installing ${need[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target glyph bench_minimal_sdl_frame >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

GLYPH="$build_dir/app/glyph" MINIMAL="$build_dir/bench/platform/render/bench_minimal_sdl_frame" WORK="$work" \
  PAIRS="${GLYPH_STARTUP_PAIRS:-30}" python3 - <<'EOF'
import os, re, statistics, subprocess, sys, tempfile, time

glyph, minimal, work, pairs = os.environ["GLYPH"], os.environ["MINIMAL"], os.environ["WORK"], int(os.environ["PAIRS"])
env = dict(os.environ, GLYPH_OFFLINE="1")

def glyph_cmd(data):
    # One frame and out. A screenshot step of 2 asks for screenshots (so
    # none are written to the data directory by default) without writing any.
    return [glyph, "--headless", "--frames", "1", "--size", "1080x1920", "--data-dir", data,
            "--screenshot-every", "2", os.path.join(work, "shots")]

minimal_cmd = [minimal, "1080", "1920"]

def run(cmd):
    """Wall seconds, processor seconds (user and system), peak resident KiB and the error output."""
    with tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        err.seek(0)
        text = err.read().decode(errors="replace")
    if status != 0:
        sys.exit(f"startup: {' '.join(cmd)} failed:\n{text}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, text

warm = os.path.join(work, "warm")
for _ in range(3):  # the warm data directory, and the caches of the machine
    run(glyph_cmd(warm))
    run(minimal_cmd)

def shot_cmd(data):
    # The default: the last frame is kept in the data directory.
    return [glyph, "--headless", "--frames", "1", "--size", "1080x1920", "--data-dir", data]

def pairs_of(kind):
    walls, cpus, glyph_kib, minimal_kib, logs = [], [], [], [], []
    for i in range(pairs):
        data = warm if kind != "first launch" else os.path.join(work, f"first-{i}")
        if kind == "screenshot":
            order = [("glyph", shot_cmd(data)), ("minimal", glyph_cmd(data))]
        else:
            order = [("glyph", glyph_cmd(data)), ("minimal", minimal_cmd)]
        if i % 2:
            order.reverse()
        got = {name: run(cmd) for name, cmd in order}
        walls.append(got["glyph"][0] / got["minimal"][0])
        cpus.append(got["glyph"][1] / got["minimal"][1])
        glyph_kib.append(got["glyph"][2])
        minimal_kib.append(got["minimal"][2])
        logs.append(got["glyph"][3])
    return walls, cpus, glyph_kib, minimal_kib, logs

def spread(values):
    return f"median {statistics.median(values):.2f} (least {min(values):.2f}, most {max(values):.2f})"

def logged(logs):
    found = [float(m.group(1)) for log in logs for m in [re.search(r"start-up: first frame after ([0-9.]+) ms", log)] if m]
    return statistics.median(found) if found else float("nan")

# The machine's load moves every figure (glyph uses several cores at once,
# the minimal program one); it is printed with them.
print(f"load average before: {os.getloadavg()[0]:.1f}")
results = {}
for kind in ("warm", "first launch", "screenshot"):
    walls, cpus, glyph_kib, minimal_kib, logs = pairs_of(kind)
    results[kind] = (walls, cpus)
    if kind == "screenshot":
        print(f"== writing the last frame, {pairs} pairs: the default run over the same run writing none")
        print(f"wall time:      {spread(walls)}")
        print(f"processor time: {spread(cpus)}")
        continue
    print(f"== {kind}, {pairs} pairs: glyph over the minimal program")
    print(f"wall time:      {spread(walls)}")
    print(f"processor time: {spread(cpus)}")
    print(f"glyph's own start-up line, median: {logged(logs):.1f} ms from process start")
    if kind == "warm":
        texture = [int(m.group(1)) for log in logs for m in [re.search(r"textures: [0-9]+ held, ([0-9]+) bytes", log)] if m]
        texture_kib = (max(texture) if texture else 0) // 1024
        mem_ratio = max(glyph_kib) / (max(minimal_kib) + texture_kib)
        print(f"peak memory:    glyph {max(glyph_kib)} KiB, minimal {max(minimal_kib)} KiB + textures {texture_kib} KiB, "
              f"ratio {mem_ratio:.2f} (target <= 2.00)")

checks = [
    ("warm wall time", statistics.median(results["warm"][0]), 1.5),
    ("first launch wall time", statistics.median(results["first launch"][0]), 2.0),
    ("warm processor time", statistics.median(results["warm"][1]), 2.0),
    ("last frame written, wall time", statistics.median(results["screenshot"][0]), 1.5),
    ("peak memory", mem_ratio, 2.0),
]
print(f"load average after: {os.getloadavg()[0]:.1f}")
ok = True
for name, value, limit in checks:
    met = value <= limit
    ok = ok and met
    print(f"{name}: {value:.2f} (target <= {limit:.2f}){'' if met else '  MISSED'}")
print("startup: within targets" if ok else "startup: TARGET MISSED")
sys.exit(0 if ok else 1)
EOF
