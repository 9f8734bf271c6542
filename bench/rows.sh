#!/usr/bin/env bash
# Times every goal row of the performance work with two builds side by side, alternated in
# rounds (before, after; after, before; ...) on one pinned core, the host's calibration loop
# (bench_calibration::BM_Calibration) run beside, and prints one Markdown table: the row, its
# goal, each build's median and minimum over the rounds, after/before of the medians, and the
# calibration's median in each build. A row whose benchmark or program a build lacks prints "-".
#
# usage: bench/rows.sh BEFORE_BUILD AFTER_BUILD [CORE]     (core 2 by default)
#   ROUNDS=N bench/rows.sh ...   rounds of the benchmark rows (default 5)
# Each build needs: bench_paint paint_ops bench_import bench_output bench_elevation
# bench_schedules bench_detail_derivation bench_plotview_print plotrender outputcompare (the
# sheets are written by the after build's programs, or else by the before build's).
# Needs python3, GNU time, ImageMagick's convert and hp2xx. Takes about 6–10 minutes; not run in CI.
#
# The rows (ms unless said; a benchmark's figure is its mean over the iterations of one process,
# one process a build a round):
# - Pennwyl's open + save of a 10000 × 7071 BMP (bench_paint BM_ProgramOpenSaveGoalBmp): paint_ops
#   and ImageMagick's convert as whole programs, started from the benchmark one after the other;
#   the row is paint_ops' processor time over convert's, the next one paint_ops' own.
# - The 1 MB DXF import onto the preview (bench_import BM_ReadDxfOntoPreview), CPU.
# - The plot runs of the full sheet at the table limits (bench_output BM_PlotRun, tenths:10),
#   HP-GL and GP-GL, standard and hollow walls, wall time.
# - The elevation at the table limits (bench_elevation GenerateFiveFloorHouse/tenths:10), CPU.
# - The fittings list at the limits (bench_schedules BM_ListLoadFullSet/tenths:10), CPU; its
#   growth log2(t10 / t5) of the wall times, each size in a process of its own (as growth.sh),
#   against the slope of n log n from n = 1500 to 2n plus 0.05.
# - The detailed plan of five floors at the table limits (bench_detail_derivation
#   BM_DetailFiveFloors/rooms:1000), CPU; its growth log2(t100 / t50), CPU, in the same process.
# - The DXF and SFC exports of the full sheet (bench_output BM_Export, tenths:10), standard and
#   hollow walls, exporting again (kept:1) and the first export over a set (kept:0): the
#   process's CPU and the wall time, the flush included.
# - GARVINE's render tool against hp2xx on the sheets that decide it, at 300 dpi into a PNG,
#   whole processes (GARVINE of each build and hp2xx in turn, hp2xx's own figure in the goal
#   column): hp2xx's processor time (user and system) over GARVINE's with each program's run on
#   a one-dot plot on the same paper taken off (medians with medians, minima with minima), and
#   the peak memory. Processor time, not wall: on a shared host a run of 1–2 ms often waits a
#   few ms while another program has the core, which the one-dot difference cannot carry. The
#   sheets: Brakmoor's full A1 sheet (written by bench_plotview_print into BENCH_OUTPUT_DIR), the
#   golden house and detail A3 plots (tests/data/golden/output), four corpus-house sheets written
#   by outputcompare, and the large A0 plot (plotview/make_large_plot.py). 11 rounds a small
#   sheet, 9 for the A1 sheet, and one for the A0 plot, where hp2xx takes about 80 s a run.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: bench/rows.sh BEFORE_BUILD AFTER_BUILD [CORE]" >&2
    exit 2
fi
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 2; }
for tool in python3 convert hp2xx; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 - "$root" "$(cd "$1" && pwd)" "$(cd "$2" && pwd)" "${3:-2}" <<'PYTHON'
import atexit, json, math, os, re, resource, shutil, statistics, subprocess, sys, tempfile, time

root, before, after, core = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
builds = {"before": before, "after": after}
rounds = int(os.environ.get("ROUNDS", "5"))
os.sched_setaffinity(0, {core})  # every child runs on the same core
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
for name in ("BENCH_OUTPUT_DIR", "GARVINE_BENCH_PLOT"):  # the timed runs write no dumps
    env.pop(name, None)
work = tempfile.mkdtemp()
atexit.register(shutil.rmtree, work, True)
started = time.time()


def note(text):
    print(text, file=sys.stderr, flush=True)


# --- Benchmarks --------------------------------------------------------------------------------
CAL = "bench_calibration::BM_Calibration"
# Where a row's program lacks the calibration, the first of these in the same build runs it.
CAL_PROGRAMS = ["bench/elevation/bench_elevation", "bench/output/bench_output",
                "bench/project/bench_project", "bench/render/bench_render"]
# Suffixes Google Benchmark adds to a name for how it is timed; a row names a benchmark without.
SUFFIX = r"(/(iterations:[0-9]+|process_time|real_time|manual_time))*"

PAINT = "BM_ProgramOpenSaveGoalBmp/convert:"
DXF_IMPORT = "BM_ReadDxfOntoPreview"
ELEVATION = "GenerateFiveFloorHouse/tenths:10"
LIST = "BM_ListLoadFullSet/tenths:"
DETAIL = "BM_DetailFiveFloors/rooms:"


def plot_run(hpgl, hollow):
    return f"BM_PlotRun/hpgl:{hpgl}/hollow:{hollow}/tenths:10"


def export(dxf, hollow, kept):
    return f"BM_Export/dxf:{dxf}/hollow:{hollow}/tenths:10/kept:{kept}"


STYLES = [(0, "standard"), (1, "hollow")]
PLOT_KINDS = [(h, w) for h in (1, 0) for w, _ in STYLES]
PLOTS = [plot_run(*kind) for kind in PLOT_KINDS]
EXPORT_KINDS = [(d, w, k) for k in (1, 0) for d in (1, 0) for w, _ in STYLES]
EXPORTS = [export(*kind) for kind in EXPORT_KINDS]
# Each group is one process a build a round: its program and the benchmarks it runs.
GROUPS = {
    "paint": ("bench/paint/bench_paint", [PAINT + "0", PAINT + "1"]),
    "import": ("bench/paint/bench_import", [DXF_IMPORT]),
    "output": ("bench/output/bench_output", PLOTS + EXPORTS),
    "elevation": ("bench/elevation/bench_elevation", [ELEVATION]),
    "list5": ("bench/schedules/bench_schedules", [LIST + "5"]),
    "list10": ("bench/schedules/bench_schedules", [LIST + "10"]),
    "detail": ("bench/detail/bench_detail_derivation", [DETAIL + "1000", DETAIL + "100",
                                                        DETAIL + "50"]),
}

listed = {}


def lists_calibration(exe):
    if exe not in listed:
        out = subprocess.run([exe, "--benchmark_list_tests"], capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, env=env).stdout
        listed[exe] = CAL in out.split()
    return listed[exe]


def run_benchmarks(exe, names, extra=()):
    """Runs the benchmarks `names` of `exe` in one process: {name: {"cpu", "real", counters}}
    in ms, names without their timing suffixes; benchmarks that failed or are not there left
    out."""
    out = os.path.join(work, "bench.json")
    if os.path.exists(out):
        os.remove(out)
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")" + SUFFIX + "$"
    subprocess.run([exe, "--benchmark_filter=" + pattern, "--benchmark_out=" + out,
                    "--benchmark_out_format=json", *extra], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, cwd=work)
    try:
        with open(out) as f:
            found = json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return {}
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    results = {}
    for b in found:
        if b.get("error_occurred") or b.get("run_type", "iteration") != "iteration":
            continue
        figures = {k: v for k, v in b.items() if isinstance(v, (int, float))}
        figures["real"] = b["real_time"] * unit[b["time_unit"]]
        figures["cpu"] = b["cpu_time"] * unit[b["time_unit"]]
        results[re.sub(SUFFIX + "$", "", b["name"])] = figures
    return results


def calibration(build):
    """BM_Calibration of `build` in a process of its own, from the first program that has it."""
    for rel in CAL_PROGRAMS:
        exe = os.path.join(build, rel)
        if os.access(exe, os.X_OK) and lists_calibration(exe):
            got = run_benchmarks(exe, [CAL], ["--benchmark_min_time=0.2"])
            if CAL in got:
                return got[CAL]["cpu"]
    return None


def in_turn(r):
    """The builds in the order of round r: before first in the even rounds, after first in the
    odd ones, so that neither is always the one that follows another program."""
    order = list(builds.items())
    return order if r % 2 == 0 else order[::-1]


# results[build][round]: every benchmark's figures of that round; cal[build][group]: the
# calibration of that group's processes.
results = {b: [{} for _ in range(rounds)] for b in builds}
cal = {b: {} for b in builds}
for r in range(rounds):
    for group, (rel, names) in GROUPS.items():
        note(f"round {r + 1}/{rounds}: {group}")
        for b, build in in_turn(r):
            exe = os.path.join(build, rel)
            if not os.access(exe, os.X_OK):
                continue
            beside = lists_calibration(exe)
            got = run_benchmarks(exe, names + ([CAL] if beside else []))
            if CAL in got:
                c = got.pop(CAL)["cpu"]
            else:
                c = None if beside else calibration(build)
            if c is not None:
                cal[b].setdefault(group, []).append(c)
            results[b][r].update(got)


# --- Whole processes: GARVINE's render tool against hp2xx ----------------------------------------
TIME = "/usr/bin/time"
# A program's three streams on /dev/null.
QUIET = [(os.POSIX_SPAWN_OPEN, fd, "/dev/null", os.O_RDWR, 0) for fd in (0, 1, 2)]


def timed(argv):
    """One run of `argv`: (wall ms, CPU ms, peak memory MiB), or None when it cannot start or
    fails."""
    if not os.access(argv[0], os.X_OK):
        return None
    t0 = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=QUIET)
    _, status, use = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - t0) / 1e6
    cpu = (use.ru_utime + use.ru_stime) * 1e3
    return (wall, cpu, use.ru_maxrss / 1024) if status == 0 else None


def peak(argv, runs):
    """The peak memory (MiB) of `argv`. A child of this process reads at least this process's
    own size, which a small program stays under: that reading is taken again from one run
    started by GNU time, whose small process leaves the peak the program's own."""
    peaks = [r[2] for r in runs if r]
    own = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    if not peaks or max(peaks) > own + 1:
        return spread(peaks)
    out = os.path.join(work, "peak")
    pid = os.posix_spawn(TIME, [TIME, "-f", "%M", "-o", out, *argv], env, file_actions=QUIET)
    if os.wait4(pid, 0)[1] != 0:
        return None
    with open(out) as f:
        mib = int(f.read().split()[-1]) / 1024
    return mib, mib


# The sheets come from the after build's programs (or the before build's where it lacks them),
# so that both builds draw the same files.
sheets = os.path.join(work, "sheets")
os.makedirs(sheets)


def program(rel):
    for build in (after, before):
        if os.access(os.path.join(build, rel), os.X_OK):
            return os.path.join(build, rel)
    return None


note("writing the sheets")
print_bench = program("bench/plotview/bench_plotview_print")
if print_bench:
    subprocess.run([print_bench, "--benchmark_filter=^BM_PngFullSheet"], cwd=work,
                   env=dict(env, BENCH_OUTPUT_DIR=sheets), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
corpus = os.path.join(work, "corpus")
outputcompare = program("tools/outputcompare/outputcompare")
if outputcompare:
    subprocess.run([outputcompare, corpus, "--houses", "44"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
large = os.path.join(sheets, "large.plt")
subprocess.run([sys.executable, os.path.join(root, "bench/plotview/make_large_plot.py"), large])
golden = os.path.join(root, "tests/data/golden/output")
dot = os.path.join(sheets, "onedot.plt")
with open(dot, "w") as f:
    f.write("IN;SP1;PU100,100;PD100,100;PU;SP0;")

# (label, plot file, paper, rounds)
SHEETS = [
    ("full sheet A1", os.path.join(sheets, "full_sheet.plt"), "A1", 9),
    ("house A3 (golden)", os.path.join(golden, "house_a3.hpgl"), "A3", 11),
    ("detail A3 (golden)", os.path.join(golden, "detail_a3.hpgl"), "A3", 11),
    ("corpus C01 floor 1 A2 turned", os.path.join(corpus, "C01_F1_S3_R1_A2_1_turned.hpgl"), "A2", 11),
    ("corpus C29 floor 2 A4", os.path.join(corpus, "C29_F2_S3_R1_A4_3.hpgl"), "A4", 11),
    ("corpus C39 floor 2 A3", os.path.join(corpus, "C39_F2_S3_R0_A3_2.hpgl"), "A3", 11),
    ("corpus C44 floor 2 A4 turned", os.path.join(corpus, "C44_F2_S1_R1_A4_3_turned.hpgl"), "A4", 11),
    ("large A0 plot", large, "A0", 1),
]
png = os.path.join(work, "out.png")


def garvine(build, plot, paper):
    return [os.path.join(build, "tools/plotrender/plotrender"), "--dpi", "300", "--model",
            "HP7585", "--paper", paper, plot, png]


def hp2xx(plot):
    return [shutil.which("hp2xx"), "-q", "-m", "png", "-t", "-d", "300", "-f", png, plot]


# runs[who][label]: the (wall, CPU, MiB) of each round, who being a build or "hp2xx"; dots[...] the
# same for the one-dot plot on that sheet's paper.
runs = {who: {s[0]: [] for s in SHEETS} for who in [*builds, "hp2xx"]}
dots = {who: {s[0]: [] for s in SHEETS} for who in [*builds, "hp2xx"]}
present = [s for s in SHEETS if os.path.exists(s[1])]
for label, plot, paper, n in present:  # a first run of each, not counted
    if n > 1:
        for b, build in builds.items():
            timed(garvine(build, plot, paper))
        timed(hp2xx(plot))
for r in range(max(s[3] for s in SHEETS)):
    note(f"sheets round {r + 1}")
    for label, plot, paper, n in present:
        if r >= n:
            continue
        for b, build in in_turn(r):
            runs[b][label].append(timed(garvine(build, plot, paper)))
            dots[b][label].append(timed(garvine(build, dot, paper)))
        runs["hp2xx"][label].append(timed(hp2xx(plot)))
        dots["hp2xx"][label].append(timed(hp2xx(dot)))
    for b, build in builds.items():
        c = calibration(build)
        if c is not None:
            cal[b].setdefault("sheets", []).append(c)


# --- The table ---------------------------------------------------------------------------------
def spread(values):
    """(median, minimum) of the values that are there, or None."""
    values = [v for v in values if v is not None]
    return (statistics.median(values), min(values)) if values else None


def benchmark_row(figure):
    """A row's (median, min) in each build from figure(round's results) -> value or None."""
    def of(build):
        values = []
        for got in results[build]:
            try:
                values.append(figure(got))
            except (KeyError, ZeroDivisionError, ValueError):
                pass
        return spread(values)
    return {b: of(b) for b in builds}


def value(name, key):
    return lambda got: got[name][key]


def quotient(num, den, key):
    return lambda got: got[num][key] / got[den][key]


def growth(small, big, key):
    return lambda got: math.log2(got[big][key] / got[small][key])


def sheet_ratio(label):
    """hp2xx's CPU time over GARVINE's, each one-dot run off: medians and minima in each build."""
    def of(build):
        ours, ours_dot = runs[build][label], dots[build][label]
        theirs, theirs_dot = runs["hp2xx"][label], dots["hp2xx"][label]
        every = [ours, ours_dot, theirs, theirs_dot]
        if not all(v is not None for l in every for v in l) or not ours:
            return None
        fig = []
        for pick in (statistics.median, min):
            o, od, t, td = (pick(x[1] for x in l) for l in every)
            fig.append((t - td) / (o - od) if o > od else None)
        return tuple(fig) if None not in fig else None
    return {b: of(b) for b in builds}


def sheet_memory(label, plot, paper):
    return {b: peak(garvine(build, plot, paper), runs[b][label]) for b, build in builds.items()}


def list_goal():
    n = 1500
    return 1 + math.log2(math.log(2 * n) / math.log(n)) + 0.05


table = []  # (row, goal, {build: (median, min) or None}, calibration group)
table.append(("Pennwyl open + save 10000×7071 BMP: paint_ops CPU / convert CPU", "≤ 0.30",
              benchmark_row(quotient(PAINT + "0", PAINT + "1", "process_cpu_ms")), "paint"))
table.append(("  paint_ops CPU", "",
              benchmark_row(value(PAINT + "0", "process_cpu_ms")), "paint"))
table.append(("1 MB DXF import onto the preview, CPU", "≤ 20 (was 11.3)",
              benchmark_row(value(DXF_IMPORT, "cpu")), "import"))
for (h, w), name in zip(PLOT_KINDS, PLOTS):
    goal = "≤ 50 (was 29–30)" if (h, w) == (1, 0) else "≤ 50"
    table.append((f"plot run, {'HP-GL' if h else 'GP-GL'} {STYLES[w][1]}, wall", goal,
                  benchmark_row(value(name, "real")), "output"))
table.append(("elevation at the limits, CPU", "≤ 150", benchmark_row(value(ELEVATION, "cpu")),
              "elevation"))
table.append(("fittings list at the limits, CPU", "≤ 100",
              benchmark_row(value(LIST + "10", "cpu")), "list10"))
table.append(("fittings list growth, tenths 5 → 10 (slope, wall)", f"≤ {list_goal():.3f}",
              benchmark_row(growth(LIST + "5", LIST + "10", "real")), "list10"))
table.append(("detailed plan, rooms:1000, CPU", "≤ 50",
              benchmark_row(value(DETAIL + "1000", "cpu")), "detail"))
table.append(("detailed plan growth, rooms 50 → 100 (slope, CPU)", "≤ 1.2",
              benchmark_row(growth(DETAIL + "50", DETAIL + "100", "cpu")), "detail"))
for (dxf, hollow, kept), name in zip(EXPORT_KINDS, EXPORTS):
    what = f"{'DXF' if dxf else 'SFC'} export, {STYLES[hollow][1]}, {'again' if kept else 'first'}"
    table.append((what + ", CPU", "≤ 35", benchmark_row(value(name, "cpu")), "output"))
    table.append((what + ", wall", "≤ 50", benchmark_row(value(name, "real")), "output"))
for label, plot, paper, n in SHEETS:
    theirs = spread([x[1] if x else None for x in runs["hp2xx"][label]])
    theirs_mib = peak(hp2xx(plot), runs["hp2xx"][label])
    if theirs:
        goal = f"≥ 60 (hp2xx {theirs[0]:.1f} ms CPU)" if theirs[0] >= 40 else \
            f"- (hp2xx {theirs[0]:.1f} ms CPU)"
    else:
        goal = "-"
    rounds_said = f", {n} round" + ("s" if n > 1 else "")
    table.append((f"{label}: hp2xx / GARVINE CPU, one-dot off{rounds_said}", goal,
                  sheet_ratio(label), "sheets"))
    table.append((f"{label}: peak memory MiB", f"< {theirs_mib[0]:.1f} (hp2xx)" if theirs_mib
                  else "-", sheet_memory(label, plot, paper), "sheets"))


def fig(v):
    return f"{v:.4g}" if abs(v) < 1e4 else f"{v:.0f}"


def cell(m):
    return f"{fig(m[0])} ({fig(m[1])})" if m else "-"


def cal_cell(build, group):
    c = cal[build].get(group)
    return f"{statistics.median(c):.3f}" if c else "-"


print(f"before: {before}")
print(f"after:  {after}")
print(f"core {core}, {rounds} rounds of the benchmark rows, load average "
      f"{os.getloadavg()[0]:.2f}, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, "
      f"{(time.time() - started) / 60:.1f} min; ms unless said, median (min)")
print()
print("| row | goal | before | after | after/before | cal before | cal after |")
print("|---|---|---|---|---|---|---|")
for row, goal, m, group in table:
    b, a = m["before"], m["after"]
    ratio = f"{a[0] / b[0]:.3f}" if a and b and b[0] else "-"
    print(f"| {row} | {goal} | {cell(b)} | {cell(a)} | {ratio} | {cal_cell('before', group)} | "
          f"{cal_cell('after', group)} |")
PYTHON
