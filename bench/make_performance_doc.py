#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from one or more series of scripts/bench.sh:
the series with their times, load and what else the machine was doing, the
side-by-side table of bench/side_by_side.sh, every benchmark program's
figures and the user's path of bench/userpath.sh. Each figure is the range
(lowest to highest) of the series' medians, and a target holds only where it
holds in every series, and only with at least MIN_SERIES of them. The
explanatory text is fixed here; every figure comes from the series.
    make_performance_doc.py OUTPUT LOGDIR [LOGDIR...]
Each LOGDIR is one series: run.meta (key=value lines), programs.log (the
programs' output with their RESULT lines), side.log (the script's output
with its SIDE lines) and user.log (bench/userpath.sh's output with its USER
lines), as scripts/bench.sh leaves them; a stage that was not run leaves no
log."""
import os
import re
import sys

FORMAT_NAMES = {"raw": "RAW", "nff": "NFF", "dxf": "DXF", "3ds": "3D Studio", "obj": "Wavefront"}
FORMAT_ORDER = ["raw", "nff", "dxf", "3ds", "obj"]

# The targets for the load beside assimp: the largest ratio of the wall
# times by size (none below 100,000); memory no more than assimp's at every
# size.
SIDE_TIME_TARGETS = {100000: 1.5, 1000000: 1.0}

# A target is said to hold only with this many series or more.
MIN_SERIES = 3
SCENE_ORDER = ["random", "terrain"]

# The USER line of bench/userpath.sh after its scene, format, triangles and runs.
USER_FIELDS = ["open", "load", "assimp", "front", "top", "side", "redraw", "quick", "hidden",
               "open_kib", "end_kib", "assimp_kib", "load_before", "load_after"]
USER_TARGET_SIZE = 1000000


def read_meta(path):
    meta = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key:
                meta[key] = value
    return meta


def lines_of(path):
    """The lines of a log; a stage that was not run left none."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def read_programs(path):
    """[(program, kind, fields)] in the order printed: kind "result" with
    (name, median, unit, runs, target, size, what) or "failed" with the exit
    status."""
    rows, program = [], None
    for line in lines_of(path):
        if line.startswith("== "):
            program = line[3:].strip()
        elif line.startswith("RESULT "):
            head, size, what = (part.strip() for part in line[len("RESULT "):].split(" | ", 2))
            name, median, unit, runs, target = head.split()
            rows.append((program, "result", (name, float(median), unit, int(runs), target, size, what)))
        elif line.startswith("FAILED "):
            _, name, status = line.split()
            rows.append((name, "failed", status))
    return rows


def read_side(path):
    rows, failures = [], []
    for line in lines_of(path):
        words = line.split()
        if words[:1] == ["SIDE"]:
            fmt, size, runs = words[1], int(words[2]), int(words[3])
            values = [float(w) for w in words[4:]]
            rows.append((fmt, size, runs, values))
        elif words[:1] == ["FAILED"] or "did not read" in line:
            failures.append(line.strip())
    return rows, failures


def read_user(path):
    """([(scene, format, size, runs, {field: value})], [lines that say the
    script stopped], [lines that say a run was run again])."""
    rows, failures, retries = [], [], []
    for line in lines_of(path):
        words = line.split()
        if words[:1] == ["USER"] and len(words) == 5 + len(USER_FIELDS):
            values = dict(zip(USER_FIELDS, (float(w) for w in words[5:])))
            rows.append((words[1], words[2], int(words[3]), int(words[4]), values))
        elif words[:1] == ["RETRY"]:
            retries.append(line.strip())
        elif words[:1] in (["FAILED"], ["FAIL"]) or "the program read" in line or "must be built" in line:
            failures.append(line.strip())
    return rows, failures, retries


class Series:
    """One run of scripts/bench.sh: its logs and what it says of itself."""

    def __init__(self, logs):
        self.name = os.path.basename(os.path.normpath(logs))
        self.meta = read_meta(os.path.join(logs, "run.meta"))
        self.has = {stage: os.path.exists(os.path.join(logs, stage + ".log"))
                    for stage in ("programs", "side", "user")}
        self.programs = read_programs(os.path.join(logs, "programs.log"))
        self.side, self.side_failures = read_side(os.path.join(logs, "side.log"))
        self.user, self.user_failures, self.user_retries = read_user(os.path.join(logs, "user.log"))


def seconds(value):
    return "%.3f" % value


def ratio(a, b):
    return "%.2f" % (a / b) if b > 0 else "-"


def span(values, text=lambda x: "%.3f" % x, none="-"):
    """The lowest to the highest of `values` (Nones left out), each through
    `text`; one figure where the two read the same."""
    values = [v for v in values if v is not None]
    if not values:
        return none
    low, high = text(min(values)), text(max(values))
    return low if low == high else "%s–%s" % (low, high)


def verdict(holds, series):
    """Whether a target held: "no" where any series failed it, "yes" where
    every one of at least MIN_SERIES series held it."""
    if not all(holds):
        return "no"
    return "yes" if series >= MIN_SERIES else "too few series"


# Our figure is a difference of two medians; on a small file it can come out
# at or below zero, where it says only that the load hides in the noise of
# Wine's start-up.
NOISE = "within start-up noise"


def wall_time(figures):
    above = [x for x in figures if x > 0]
    if not above:
        return NOISE
    if len(above) < len(figures):
        return "%s to %s" % (NOISE, seconds(max(above)))
    return span(above, seconds)


def mib(kib):
    return "%.1f" % (kib / 1024.0)


def load_text(meta, key):
    return ", ".join(meta.get(key + "_load", "?").split())


def day_and_time(meta, key):
    return (meta.get(key, "? ?").split() + ["?"])[:2]


def machine(meta):
    memory = int(meta.get("memory_kib", "0") or 0) / (1024.0 * 1024.0)
    virtual = ", a virtual machine (the processor reports a hypervisor)" if meta.get("hypervisor") == "yes" else ""
    return ("%s cores (%s), %.0f GiB of memory%s; Wine %s, assimp %s"
            % (meta.get("cores", "?"), meta.get("cpu", "?"), memory, virtual,
               meta.get("wine", "?").replace("wine-", ""), meta.get("assimp", "?") or "?"))


def page_touch(series):
    figures = []
    for one in series:
        words = one.meta.get("page_touch_s", "").split()
        if len(words) == 2:
            figures.append((float(words[0]), int(words[1])))
    if not figures:
        return "not measured"
    return "%s s for 128 MiB, %s µs a page" % (
        span([t for t, _ in figures], lambda x: "%.2f" % x),
        span([t / pages * 1e6 for t, pages in figures], lambda x: "%.1f" % x))


def series_count(n):
    return "%d series" % n


HEADER = """# Performance

Written by `bash scripts/bench.sh --write-doc` from the series listed below,
each a run of the benchmarks taken at its own time on one shared machine;
every figure below comes from those series. To bring it up to date, take
new series (at least three, at different times of the day) and write it
again; do not edit this file by hand.

Each figure is given as the range of the series' medians, lowest to
highest; a ratio is taken within each series (ours and assimp's run by run
in turn) before the range is taken. A target is said to hold ("yes") only
where it holds in every series and there are at least {min_series} of them;
"no" where any series fails it; "too few series" where it holds in every
series but there are fewer. Each table says how many series its figures
come from.

The first table shows how fast the program opens large scene files, measured
along the whole path a person takes through File > Open: the library's Load
through the real DLL, the host's record calls, the "Status" popup, then a
save in the native format. Debian's assimp (`assimp info FILE --raw`) reading
the same file is the yardstick. The second table lists every benchmark
program of `bench/`, each timing one step inside the program. The last
section times the user's path through the real program's windows: File >
Open, the views and the renders, beside assimp again.
"""

HOW_SIDE = """## How the side-by-side figures are taken

- Files: made by `bench/make_triangles.py` with a fixed seed, the same random
  triangles in every format, each triangle on three points of its own;
  coordinates in [-100, 100] with six decimals in the text formats. RAW: one
  name line, then one triangle a line; NFF: one fill, then a `p 3` polygon
  per triangle; DXF: `3DFACE`s on layer 0 with the third corner repeated;
  Wavefront: the `v` lines, then the `f` lines; 3D Studio: single-precision
  meshes of at most 21,845 triangles (65,535 points, the most a mesh
  numbers).
- Ours: `build/bin/qnconvert.exe` under Wine (headless prefix, one wineserver
  for the whole run) loads the file through the format's library with the
  popup open, as File > Open does, and saves the scene as a native `.qnd`
  file. Table limits come from its command line (`--max-points`,
  `--max-objects`).
- Each run times, in turn: the converter on a one-triangle file of the same
  format, the converter on the file, and assimp on it. Our figure is the
  median over the runs less the quickest one-triangle run (Wine's own
  start-up, shown in the last column, taken off; the quickest never flatters
  our figure); assimp's is its whole command, start-up included. The ratio is
  ours over assimp's: below 1 we are the quicker.
- "cpu" is user plus system time of the process (`/usr/bin/time`, in steps
  of 0.01 s); on a busy machine it is the steadier figure. Ours has the
  start-up taken off as the wall time has: the processor time of the
  quickest one-triangle run (not shown). Assimp's is its whole command,
  start-up included. Memory is the peak resident size of the whole process,
  Wine's own (about 36 MiB) included.
- A ratio is taken only in a series where assimp's figure is above zero
  and, for the wall time, ours is too: assimp's cpu time of a small file can
  read 0.00, and our wall time can come out at or below zero. Where some
  series give no ratio, the cell says from how many of the row's series its
  ratio comes ("2 of 3 series"); "-" where none gives one.
- Below a million triangles our figure also carries the spread of Wine's
  start-up (the difference between its median and its quickest run), so the
  small files may read worse than they are, and on a busy machine their
  figure can even come out below zero.
- Targets (set when each format's load beside assimp was asked for): our
  wall time at most 1.5 times assimp's at 100,000 triangles and at most
  equal at 1,000,000; peak memory no more than assimp's.
"""


def series_section(series):
    out = ["## The series", ""]
    machines = sorted({machine(one.meta) for one in series})
    if len(machines) == 1:
        out.append("Every series ran on one machine: %s." % machines[0])
    else:
        out.append("The series ran on different machines: %s." % "; ".join(machines))
    out.append("The first write to each page of new memory, measured natively at the start of each series: "
               "%s. Where a machine charges much for it (a virtual one often does), it weighs on both programs "
               "per byte they use." % page_touch(series))
    out.append("")
    out.append("The machine is shared: what else it was doing is in the last two columns, the processes that "
               "used a fifth of a core or more over one second at the start and at the end of each stage, by "
               "count and name (the system keeps 15 characters of a name; a compiler is `cc1plus`, Wine's programs are `wineserver`, `wine64-preloader` "
               "and the like). The load average is over 1, 5 and 15 minutes.")
    out.append("")
    out.append("| series | command | commit | stage | UTC | load at the start | load at the end "
               "| busy at the start | busy at the end |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    stages = [("programs", "programs"), ("side", "side by side"), ("user", "user's path")]
    for one in series:
        for key, what in stages:
            if not one.has[key]:
                continue
            day, start = day_and_time(one.meta, key + "_start")
            end = day_and_time(one.meta, key + "_end")[1]
            out.append("| %s | `%s` | %s | %s | %s, %s to %s | %s | %s | %s | %s |" % (
                one.name, one.meta.get("command", "?"), one.meta.get("commit", "?"), what, day, start, end,
                load_text(one.meta, key + "_start"), load_text(one.meta, key + "_end"),
                one.meta.get(key + "_start_busy", "?") or "none", one.meta.get(key + "_end_busy", "?") or "none"))
    out.append("")
    return out


def runs_text(runs):
    return " and ".join(str(r) for r in sorted(runs)) or "no"


def side_table(series):
    out = ["## Opening files beside assimp", ""]
    measured = [one for one in series if one.has["side"]]
    runs = {r[2] for one in measured for r in one.side}
    out.append("From %s (`bash bench/side_by_side.sh`); medians of %s runs in each."
               % (series_count(len(measured)), runs_text(runs)))
    out.append("")
    out.append("| format | triangles | ours (s) | assimp (s) | ratio | ours cpu (s) | assimp cpu (s) | ratio "
               "| ours (MiB) | assimp (MiB) | target | held | series | start-up taken off (s) |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    order = {f: i for i, f in enumerate(FORMAT_ORDER)}
    keys = sorted({(r[0], r[1]) for one in measured for r in one.side}, key=lambda k: (order.get(k[0], 99), k[1]))
    for fmt, size in keys:
        v = [r[3] for one in measured for r in one.side if (r[0], r[1]) == (fmt, size)]
        ours, theirs, ours_cpu, theirs_cpu, ours_kib, theirs_kib, start = ([x[i] for x in v] for i in range(7))
        limit = SIDE_TIME_TARGETS.get(size)
        target = ("ratio at most %.1f, " % limit if limit else "") + "memory at most assimp's"
        held = []
        if limit:
            held.append("time " + verdict([t > 0 and o / t <= limit for o, t in zip(ours, theirs)], len(v)))
        held.append("memory " + verdict([o <= t for o, t in zip(ours_kib, theirs_kib)], len(v)))
        out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %d | %s |" % (
            FORMAT_NAMES.get(fmt, fmt), "{:,}".format(size), wall_time(ours), span(theirs, seconds),
            ratio_span([o / t if o > 0 and t > 0 else None for o, t in zip(ours, theirs)]),
            span(ours_cpu, lambda x: "%.2f" % x), span(theirs_cpu, lambda x: "%.2f" % x),
            ratio_span([o / t if t > 0 else None for o, t in zip(ours_cpu, theirs_cpu)]),
            span(ours_kib, mib), span(theirs_kib, mib), target, ", ".join(held), len(v), span(start, seconds)))
    for one in measured:
        for failure in one.side_failures:
            out.append("")
            out.append("The script stopped in series %s: `%s`." % (one.name, failure))
    out.append("")
    return out


def ratio_span(ratios):
    """The range of the ratios of the series that give one (None where a
    series gives none), saying from how many of them when not from all."""
    given = [r for r in ratios if r is not None]
    text = span(given, lambda x: "%.2f" % x)
    if given and len(given) < len(ratios):
        text += " (%d of %s)" % (len(given), series_count(len(ratios)))
    return text


def grouped(text):
    """Long numbers in `text` with their thousands marked: 1000000 -> 1,000,000."""
    return re.sub(r"\b\d{5,}\b", lambda m: "{:,}".format(int(m.group())), text)


def value_text(medians, unit):
    if unit == "s":
        if max(abs(m) for m in medians) >= 0.01:
            return span(medians, lambda x: "%.3f" % x) + " s"
        return span(medians, lambda x: "%.2f" % (x * 1000)) + " ms"
    if unit == "ns":
        return span(medians, lambda x: "%.1f" % x) + " ns a record"
    return span(medians, lambda x: "%.3f" % x)


def target_text(target, unit):
    if target == "none":
        return "none set", None
    limit = float(target)
    if unit == "s":
        return "under %g s" % limit, limit
    return "at most %g" % limit, limit


def programs_table(series):
    out = ["## Every benchmark program", ""]
    measured = [one for one in series if one.has["programs"]]
    out.append("Each program runs under Wine on the real main window and times one step inside the process "
               "(from the call to its return, Wine's start-up not included); the median of its runs. From %s "
               "(every `build/bin/bench_*.exe`)." % series_count(len(measured)))
    out.append("")
    out.append("| program | what | size | median | runs | target | held | series |")
    out.append("|---|---|---|---|---|---|---|---|")
    keys, figures = [], {}
    for one in measured:
        for program, kind, fields in one.programs:
            if kind != "result":
                continue
            key = (program, fields[0])
            if key not in figures:
                keys.append(key)
                figures[key] = []
            figures[key].append(fields)
    for key in keys:
        rows = figures[key]
        _, _, unit, _, target, size, what = rows[-1]
        medians = [r[1] for r in rows]
        target_words, limit = target_text(target, unit)
        if limit is None:
            held = "-"
        else:
            held = verdict([m < limit if unit == "s" else m <= limit for m in medians], len(rows))
        out.append("| `%s` | %s | %s | %s | %s | %s | %s | %d |" % (
            key[0], what, grouped(size), value_text(medians, unit), runs_text({r[3] for r in rows}),
            target_words, held, len(rows)))
    out.append("")
    out.append("Targets are those of the issue that asked for each benchmark (\"none set\" where it set none). "
               "No other program was timed this way, inside one process from the call to its return, so this "
               "table has no peer's figures; assimp's figures for the formats it reads are in the first table, "
               "measured the same way as ours there.")
    for one in measured:
        for program, kind, status in one.programs:
            if kind == "failed":
                out.append("")
                out.append("`%s` failed in series %s (exit status %s): its figures of that series are missing."
                           % (program, one.name, status))
    out.append("")
    return out


BETWEEN = """## What stands between the load and assimp

`bench_recordcost` (in the second table) measures each step a reader takes per
record on the real main window. A triangle is four records (three points,
one object). A library that runs on the main window's thread, as every load
of the program and of the converter does, makes them by a direct call: the
main window offers its answers as the window property "QN3D.RecordAnswers".
Made directly ("NewPoint called directly", "NewObject (triangle) directly";
the call adds only the choice of its answer), the four records {direct}.
Sent as four messages, as a library must where no such call is offered,
they {messages}, each SendMessage a round trip into Wine's Unix side and a
callback into the window procedure. Assimp's whole triangle, start-up
included, at a million RAW triangles {assimp}{share}.{verdict}
A profile of the converter on 300,000 RAW triangles (`perf record`, taken once by hand, not by this script, and
before records were made by a direct call) put about 40 % of its processor
time in the message path (the system call dispatcher, win32u, user32),
about 20 % at the first stores into new records (the cost per page above),
and the rest in the reader itself and the save.

How the load path is built:

- Points and objects are carved from 1 MiB blocks (scene/util.cpp) instead of
  one heap block each (compare "NewPoint called directly" with "calloc of a
  30-byte record"): 32 bytes for a point and 32 for a triangle, with no heap
  overhead.
- Readers that report every record (RAW, NFF, DXF, 3D Studio, Envisage,
  VideoScape, Wavefront) make and send a progress text only when the popup
  would paint it (at most every 15 ms; the clock is read on every eighth
  question only), and send the last text at the end of the load.
- Single-precision numbers (NFF) are converted without the C library when one
  rounding is exact, which is nearly always.
- The native writer writes its records in 32 KiB pieces.
"""


def between(series):
    """The cost of a triangle's four records, made directly and sent as
    messages, beside assimp's whole triangle, each series with its own
    figures."""
    direct, messages, assimp, direct_shares, sent_shares = [], [], [], [], []
    for one in series:
        ns = {fields[0]: fields[1] for _, kind, fields in one.programs if kind == "result"}
        made = sent = None
        if "record_point" in ns and "record_object" in ns:
            made = (3 * ns["record_point"] + ns["record_object"]) / 1000.0
            direct.append(made)
        if "record_point_sent" in ns and "record_object_sent" in ns:
            sent = (3 * ns["record_point_sent"] + ns["record_object_sent"]) / 1000.0
            messages.append(sent)
        for fmt, size, _, v in one.side:
            if fmt == "raw" and size == 1000000 and v[1] > 0:
                whole = v[1] / size * 1e6
                assimp.append(whole)
                if made is not None:
                    direct_shares.append(made / whole)
                if sent is not None:
                    sent_shares.append(sent / whole)
    percent = lambda shares: span([100 * x for x in shares], lambda x: "%.0f" % x)
    share = ""
    if direct_shares:
        share = ": the four records made directly take %s %% of it" % percent(direct_shares)
    if sent_shares:
        share += (", " if share else ": ") + "the four messages would take %s %%" % percent(sent_shares)
    verdict = ""
    quicker = []
    for fmt in FORMAT_ORDER:
        ratios = [v[0] / v[1] if v[0] > 0 and v[1] > 0 else None
                  for one in series for f, size, _, v in one.side if (f, size) == (fmt, 1000000)]
        if ratios and all(r is not None and r < 1 for r in ratios):
            quicker.append("%s (%s times assimp's time)" % (FORMAT_NAMES.get(fmt, fmt),
                                                              span(ratios, lambda x: "%.2f" % x)))
    if quicker:
        verdict = (" At a million triangles the first table shows a load quicker than assimp's in every "
                    "series: %s." % ", ".join(quicker))

    def taken(values, verb):
        if not values:
            return "were not measured in these series"
        return "%s %s µs in these series" % (verb, span(values, lambda x: "%.2f" % x))
    return BETWEEN.format(direct=taken(direct, "take"), messages=taken(messages, "would take"),
                          assimp=taken(assimp, "takes"), share=share, verdict=verdict)


USER_INTRO = """## The user's path beside assimp

The same files opened in the real program as a person opens them, by
`bench/userpath.sh`: `tests/e2e/qndrive.cpp` starts `qn3d.exe` under Wine
(headless prefix, the shipped settings with tables large enough for the
file), picks File > Open of the format, types the file's name into the Open
dialog and presses OK, then works the View and Render menus.

- Scenes: "random" is the files of the side-by-side table, large triangles
  that overlap; "terrain" is a height field over a square grid in x and z,
  two triangles a cell, each triangle on three points of its own: small
  faces that do not overlap, as real models have (made by
  `bench/make_triangles.py` with `terrain`; its height is y, the vertical
  of the Front and Side views, so the Top view looks down on it).
- Open: from the dialog's OK until the program takes commands again, the
  repaint of the new scene included. The end is marked by File > Info: the
  driver picks it again and again and takes the time when its box opens. An
  operation that pumps messages (a load, a render) drops the commands it
  meets and a repaint leaves them waiting, so the box opens only once the
  program is idle.
- Load alone: from the same OK until the load's "Status" popup is gone,
  before the repaint that follows it.
- Views: View > Front, Top and Side each repaint the whole scene in that
  view; View > Redraw shows the picture already drawn. Renders: Render >
  Quick and Hidden Line, of the Side view (the last one picked). Each is
  timed from the command until idle, marked the same way.
- Memory: the peak working set of `qn3d.exe` right after the open (the step
  that does what assimp does, and the figure the memory target is set
  against) and at the end of the run, after both renders; assimp's peak
  resident size (`/usr/bin/time`).
- Each run starts the program afresh and is followed by `assimp info FILE
  --raw` on the same file: the two take turns run by run. In each series a
  figure is the median of the runs of one file; the 1-minute load average
  is taken before and after the runs of each file (the last column gives
  the lowest and highest over the series). Our times start at the OK, after
  the program's start; assimp's is its whole command, its start-up
  included. A ratio is ours over assimp's: below 1 we are the quicker.
"""

USER_TARGETS = [
    # what, the figure of a series, the limit, the figure's number and unit
    ("File > Open, OK to idle: at most 1.5 times assimp's time",
     lambda v: v["open"] / v["assimp"] if v["assimp"] > 0 else None, 1.5, "%.2f", ""),
    ("The load alone: at most assimp's time",
     lambda v: v["load"] / v["assimp"] if v["assimp"] > 0 else None, 1.0, "%.2f", ""),
    ("Repaint in a view (the slowest of View > Front, Top, Side): under 1 s",
     lambda v: max(v["front"], v["top"], v["side"]), 1.0, "%.3f", " s"),
    ("Render > Quick: under 2 s", lambda v: v["quick"], 2.0, "%.3f", " s"),
    ("Render > Hidden Line: under 2 s", lambda v: v["hidden"], 2.0, "%.3f", " s"),
    ("Peak memory after the open: at most assimp's",
     lambda v: v["open_kib"] / v["assimp_kib"] if v["assimp_kib"] > 0 else None, 1.0, "%.2f", " of assimp's"),
]


def target_holds(figure, limit, strict):
    if figure is None:
        return False
    return figure < limit if strict else figure <= limit


def scene_key(scene):
    return SCENE_ORDER.index(scene) if scene in SCENE_ORDER else len(SCENE_ORDER)


def user_section(series):
    out = [USER_INTRO]
    measured = [one for one in series if one.has["user"]]
    rows = [(one.name,) + row for one in measured for row in one.user]
    if not rows:
        out.append("Not measured in these series.")
        out.append("")
    else:
        out.append("From %s (`bash bench/userpath.sh`); medians of %s runs in each."
                   % (series_count(len({r[0] for r in rows})), runs_text({r[4] for r in rows})))
        out.append("")
    order = {f: i for i, f in enumerate(FORMAT_ORDER)}
    for size in sorted({r[3] for r in rows}):
        out.append("### %s triangles" % "{:,}".format(size))
        out.append("")
        out.append("| scene | format | open (s) | load alone (s) | assimp (s) | open / assimp | load / assimp "
                   "| Front (s) | Top (s) | Side (s) | Redraw (s) | Quick (s) | Hidden Line (s) "
                   "| ours after open (MiB) | ours at end (MiB) | assimp (MiB) | load average | series |")
        out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
        keys = sorted({(r[1], r[2]) for r in rows if r[3] == size},
                      key=lambda k: (scene_key(k[0]), order.get(k[1], 99)))
        for scene, fmt in keys:
            v = [r[5] for r in rows if (r[1], r[2], r[3]) == (scene, fmt, size)]

            def figures(field, text=seconds):
                return span([x[field] for x in v], text)

            def ratios(field):
                return span([x[field] / x["assimp"] if x["assimp"] > 0 else None for x in v], lambda y: "%.2f" % y)

            out.append("| %s | %s |" % (scene, FORMAT_NAMES.get(fmt, fmt)) + " %s |" * 16 % (
                figures("open"), figures("load"), figures("assimp"), ratios("open"), ratios("load"),
                figures("front"), figures("top"), figures("side"), figures("redraw"), figures("quick"),
                figures("hidden"), figures("open_kib", mib), figures("end_kib", mib), figures("assimp_kib", mib),
                span([x[k] for x in v for k in ("load_before", "load_after")], lambda y: "%.2f" % y), len(v)))
        out.append("")
    out.append("### Targets at %s triangles" % "{:,}".format(USER_TARGET_SIZE))
    out.append("")
    out.append("A target holds only where it holds in every series of every format, with at least %d series of "
               "each; a format with no figure is \"not measured\", and then the target is not said to hold. "
               "Each cell is the range over the series." % MIN_SERIES)
    out.append("")
    out.append("| target | scene | %s | held |" % " | ".join(FORMAT_NAMES[f] for f in FORMAT_ORDER))
    out.append("|---|---|%s---|" % ("---|" * len(FORMAT_ORDER)))
    scenes = sorted({r[1] for r in rows} | {"random"}, key=scene_key)
    for what, figure_of, limit, number, unit in USER_TARGETS:
        strict = unit == " s"
        for scene in scenes:
            cells, holds, missing, fewest = [], [], False, None
            for fmt in FORMAT_ORDER:
                v = [r[5] for r in rows if (r[1], r[2], r[3]) == (scene, fmt, USER_TARGET_SIZE)]
                if not v:
                    cells.append("not measured")
                    missing = True
                    continue
                figures = [figure_of(x) for x in v]
                cells.append(span(figures, lambda y: number % y) + unit)
                holds.extend(target_holds(x, limit, strict) for x in figures)
                fewest = len(v) if fewest is None else min(fewest, len(v))
            held = verdict(holds, fewest or 0)
            if held != "no" and missing:
                held = "not measured"
            out.append("| %s | %s | %s | %s |" % (what, scene, " | ".join(cells), held))
    for one in measured:
        for retry in one.user_retries:
            out.append("")
            out.append("A run in series %s was run again after the driver failed (its figures are those of the "
                       "second try): `%s`." % (one.name, retry))
        for failure in one.user_failures:
            out.append("")
            out.append("The script stopped in series %s: `%s`." % (one.name, failure))
    out.append("")
    return out


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_performance_doc.py OUTPUT LOGDIR [LOGDIR...]")
    output = sys.argv[1]
    series = sorted((Series(logs) for logs in sys.argv[2:]), key=lambda one: one.name)
    lines = [HEADER.format(min_series=MIN_SERIES)]
    lines.extend(series_section(series))
    lines.append(HOW_SIDE)
    lines.extend(side_table(series))
    lines.extend(programs_table(series))
    lines.append(between(series))
    lines.extend(user_section(series))
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
