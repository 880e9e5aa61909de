#!/usr/bin/env bash
# game_vs_probes.sh BUILD_DIR [CORES]: the whole game as a process next to the bare SDL
# probes of the shared probes folder (start_probe, draw_probe), in one run, pinned to the
# same cores (default 0,1) and interleaved, so each figure comes with its ratio:
#   start_headless   exec to exit of a headless start into the game with one frame, against
#                    start_probe (SDL, window, renderer, font, SQLite, 200 KB of JSON)
#   start_window     the same in a window under Xvfb with the software renderer
#   start_window_first_frame  that start to its first presented frame (--report-startup)
#   start_home_window_boot  the default boot in a window to the home screen, beyond the
#                    boot's designed wait (connection, ads, progress bar)
#   draw_10_blocks   a drawn gameplay frame with 10 blocks (run_bench), against draw_probe's
#                    busy frame; 1,000 and 5,000 against 10 blocks as ratios of their own
#                    (the drawing's CPU time, with the same effects showing at each height).
#                    The frames are measured in FRAME_ROUNDS rounds (default 5), each round
#                    the probe and then the three towers one after the other, every tower in
#                    a process of its own. On shared cores the machine's speed drifts from
#                    second to second by more than the towers differ, so towers compare by
#                    run_bench's drawPerReference: each frame's drawing CPU time against a
#                    fixed pixel-blending workload timed right after it in the same process
#                    (drawCpuUs, by=cpu, for a run_bench without it). A ratio is taken within
#                    a round; the line gives the median of the rounds' ratios with their
#                    lowest and highest
#   peak_rss         a headless run to 1,000 points, and the window idle on the home screen
#   idle_cpu         the window idle on the home screen: CPU time over 10 s of wall time
# Needs the Release build (BUILD_DIR with capybara and bench/run_bench), xvfb-run, and the
# probes built (PROBES_DIR/build.sh, binaries in PROBES_OUT).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="$(cd "${1:?usage: game_vs_probes.sh BUILD_DIR [CORES]}" && pwd)"
CORES="${2:-0,1}"
PROBES_DIR="${PROBES_DIR:-$HERE/../../shared/probes}"
PROBES_OUT="${PROBES_OUT:-${TMPDIR:-/tmp}/capy-probes}"
GAME="$BUILD/capybara"
RUN_BENCH="$BUILD/bench/run_bench"
ROUNDS=10
for needed in "$GAME" "$RUN_BENCH" "$PROBES_OUT/start_probe" "$PROBES_OUT/draw_probe"; do
  [[ -x "$needed" ]] || { echo "game_vs_probes.sh: $needed missing" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "game_vs_probes.sh: xvfb-run not installed" >&2; exit 1; }

TMP="$(mktemp -d "${TMPDIR:-/tmp}/game_vs_probes.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
JSON="$PROBES_OUT/start_probe.json"
[[ -f "$JSON" ]] || python3 "$PROBES_DIR/gen_json.py" "$JSON" >/dev/null
printf 'frames 1\nquit\n' >"$TMP/first_frame.script"
printf 'ads fill 0\nuntil HomeScreenPanel.showing timeout 10\nclick startBtn\nbot perfect\nuntil GameController.score >= 1000 timeout 3000\nquit\n' \
  >"$TMP/to_1000.script"
pin() { taskset -c "$CORES" "$@"; }
export SDL_AUDIODRIVER=dummy

# Milliseconds from exec to exit of one command.
elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) | awk '{ printf "%.1f", $1 / 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

# Start, headless and windowed, each round alternating with the probe.
: >"$TMP/probe" ; : >"$TMP/headless" ; : >"$TMP/window" ; : >"$TMP/window_first_frame"
for _ in $(seq "$ROUNDS"); do
  SDL_VIDEODRIVER=dummy elapsed_ms pin "$PROBES_OUT/start_probe" "$JSON" >>"$TMP/probe"
  echo >>"$TMP/probe"
  SDL_VIDEODRIVER=dummy elapsed_ms pin "$GAME" --headless --scene Gameplay --data-dir "$TMP/data" \
    --script "$TMP/first_frame.script" >>"$TMP/headless"
  echo >>"$TMP/headless"
done
cat >"$TMP/window_rounds.sh" <<EOF
#!/usr/bin/env bash
for _ in \$(seq $ROUNDS); do
  start=\$(date +%s%N)
  report=\$(SDL_RENDER_DRIVER=software taskset -c "$CORES" "$GAME" --scene Gameplay --data-dir "$TMP/wdata" \
    --script "$TMP/first_frame.script" --report-startup 2>/dev/null | sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p')
  end=\$(date +%s%N)
  awk -v ns=\$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
  echo "\${report:-0}" >>"$TMP/window_first_frame"
done
EOF
chmod +x "$TMP/window_rounds.sh"
xvfb-run -a -s "-screen 0 1600x1600x24" "$TMP/window_rounds.sh" >"$TMP/window"
probe_ms=$(grep -v '^$' "$TMP/probe" | median)
headless_ms=$(grep -v '^$' "$TMP/headless" | median)
window_ms=$(median <"$TMP/window")
echo "start_headless game_ms=$headless_ms probe_ms=$probe_ms ratio=$(ratio "$headless_ms" "$probe_ms")"
echo "start_window game_ms=$window_ms probe_ms=$probe_ms ratio=$(ratio "$window_ms" "$probe_ms")"
# The same starts to their first presented frame, as the game reports it (--report-startup):
# exec to exit also holds the quit, which closes the audio device the home screen's music
# opened and the probe never opens.
window_first_ms=$(median <"$TMP/window_first_frame")
echo "start_window_first_frame game_ms=$window_first_ms probe_ms=$probe_ms ratio=$(ratio "$window_first_ms" "$probe_ms")"

# The default boot, in a window, to the home screen: the boot waits by design (a connection,
# the ads, its 7 s progress bar), so the figure is the time to the home screen beyond that
# wait (--report-startup's boot_wait_ms), against the probe. A first boot, not counted, fills
# the cache folder as a player's first launch would.
printf 'until HomeScreenPanel.showing timeout 30\nquit\n' >"$TMP/home.script"
cat >"$TMP/boot_rounds.sh" <<EOF
#!/usr/bin/env bash
for round in 0 1 2 3; do
  report=\$(XDG_CACHE_HOME="$TMP/cache" SDL_RENDER_DRIVER=software taskset -c "$CORES" "$GAME" --data-dir "$TMP/bdata" \
    --script "$TMP/home.script" --report-startup 2>/dev/null)
  [ "\$round" = 0 ] || echo "\$report"
done
EOF
chmod +x "$TMP/boot_rounds.sh"
xvfb-run -a -s "-screen 0 1600x1600x24" "$TMP/boot_rounds.sh" >"$TMP/boot"
sed -n 's/.*home_screen_ms=\([0-9.]*\).*boot_wait_ms=\([0-9.]*\).*/\1 \2/p' "$TMP/boot" |
  awk '{ printf "%.1f %.1f %.1f\n", $1 - $2, $1, $2 }' >"$TMP/boot_over"
boot_over_ms=$(awk '{ print $1 }' "$TMP/boot_over" | median)
boot_home_ms=$(awk '{ print $2 }' "$TMP/boot_over" | median)
boot_wait_ms=$(awk '{ print $3 }' "$TMP/boot_over" | median)
echo "start_home_window_boot home_ms=$boot_home_ms boot_wait_ms=$boot_wait_ms beyond_wait_ms=$boot_over_ms" \
  "probe_ms=$probe_ms ratio=$(ratio "$boot_over_ms" "$probe_ms")"

# Drawing: the probe's busy frame and the game's drawn frames, one after the other, in rounds.
FRAME_ROUNDS="${FRAME_ROUNDS:-5}"
# A figure of one tower's run_bench line: drawUs (wall) or drawCpuUs.
frame_figure() {
  sed -n "s/.*blocks:$1\/classic:1.* $2=\([0-9.k]*\).*/\1/p" "$3" | sed 's/k$/e3/' | awk '{ printf "%.6g", $1 }'
}
: >"$TMP/draw_ratio" ; : >"$TMP/ratio_1000" ; : >"$TMP/ratio_5000" ; : >"$TMP/probe_frame" ; : >"$TMP/ten_ms"
for _ in $(seq "$FRAME_ROUNDS"); do
  probe_frame=$(SDL_VIDEODRIVER=dummy pin "$PROBES_OUT/draw_probe" | sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p')
  for blocks in 10 1000 5000; do
    SDL_VIDEODRIVER=dummy pin "$RUN_BENCH" --benchmark_filter="BM_RunFrameWithTower/blocks:$blocks/classic:1/" \
      >"$TMP/frames_$blocks" 2>/dev/null
  done
  ten_ms=$(awk -v us="$(frame_figure 10 drawUs "$TMP/frames_10")" 'BEGIN { printf "%.3f", us / 1000 }')
  echo "$probe_frame" >>"$TMP/probe_frame"
  echo "$ten_ms" >>"$TMP/ten_ms"
  ratio "$ten_ms" "$probe_frame" >>"$TMP/draw_ratio" ; echo >>"$TMP/draw_ratio"
  # Towers against each other by the drawing's CPU time (the wall time of a frame also holds
  # the waits for other processes), against the reference workload where there is one.
  by=reference
  figure=drawPerReference
  [[ -n "$(frame_figure 10 drawPerReference "$TMP/frames_10")" ]] || { by=cpu; figure=drawCpuUs; }
  ten=$(frame_figure 10 "$figure" "$TMP/frames_10")
  ratio "$(frame_figure 1000 "$figure" "$TMP/frames_1000")" "$ten" >>"$TMP/ratio_1000" ; echo >>"$TMP/ratio_1000"
  ratio "$(frame_figure 5000 "$figure" "$TMP/frames_5000")" "$ten" >>"$TMP/ratio_5000" ; echo >>"$TMP/ratio_5000"
done
# The median of a file's figures, then its lowest and highest: "median (low-high)".
spread() {
  local values
  values=$(grep -v '^$' "$1" | sort -n)
  echo "$(median <<<"$values") ($(head -n 1 <<<"$values")-$(tail -n 1 <<<"$values"))"
}
echo "draw_10_blocks game_ms=$(grep -v '^$' "$TMP/ten_ms" | median) probe_ms=$(grep -v '^$' "$TMP/probe_frame" | median)" \
  "ratio=$(spread "$TMP/draw_ratio") blocks_1000_vs_10=$(spread "$TMP/ratio_1000")" \
  "blocks_5000_vs_10=$(spread "$TMP/ratio_5000") by=$by rounds=$FRAME_ROUNDS"

# Memory of a headless run to 1,000 points.
SDL_VIDEODRIVER=dummy /usr/bin/time -f "%M" -o "$TMP/rss" taskset -c "$CORES" "$GAME" --headless --scene Gameplay \
  --data-dir "$TMP/rdata" --script "$TMP/to_1000.script" >/dev/null 2>&1 || echo "game_vs_probes.sh: the run to 1,000 points failed" >&2
echo "peak_rss_headless_run_kib=$(tail -n 1 "$TMP/rss")"

# The window idle on its home screen: memory and CPU over 10 s.
cat >"$TMP/idle.sh" <<EOF
#!/usr/bin/env bash
SDL_RENDER_DRIVER=software taskset -c "$CORES" "$GAME" --scene Gameplay --data-dir "$TMP/idata" >/dev/null 2>&1 &
pid=\$!
sleep 4
before=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
sleep 10
after=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat)
rss=\$(awk '/VmHWM/ { print \$2 }' /proc/\$pid/status)
kill \$pid
wait \$pid 2>/dev/null || true
ticks=\$(getconf CLK_TCK)
awk -v t=\$((after - before)) -v hz=\$ticks -v rss=\$rss \
  'BEGIN { printf "idle_home_window cpu_percent_of_a_core=%.1f peak_rss_kib=%d\n", t * 100 / hz / 10, rss }'
EOF
chmod +x "$TMP/idle.sh"
xvfb-run -a -s "-screen 0 1600x1600x24" "$TMP/idle.sh"
