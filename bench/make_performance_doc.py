#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from one run of scripts/bench.sh: the
side-by-side table of bench/side_by_side.sh, then every benchmark program's
figures, each table with its date, the machine, its load and the command.
The explanatory text is fixed here; every figure comes from the run.
    make_performance_doc.py LOGDIR OUTPUT
LOGDIR holds run.meta (key=value lines), programs.log (the programs' output
with their RESULT lines), side.log (the script's output with its SIDE
lines) and user.log (bench/userpath.sh's output with its USER lines), as
scripts/bench.sh leaves them."""
import os
import re
import sys

FORMAT_NAMES = {"raw": "RAW", "nff": "NFF", "dxf": "DXF", "3ds": "3D Studio", "obj": "Wavefront"}
FORMAT_ORDER = ["raw", "nff", "dxf", "3ds", "obj"]

# What issue 12 set for the load beside assimp: (largest ratio of the wall
# times, or None where no figure was set) by size; memory no more than
# assimp's at every size.
SIDE_TIME_TARGETS = {100000: 1.5, 1000000: 1.0}

# The USER line of bench/userpath.sh after its format, triangles and runs.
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


def read_programs(path):
    """[(program, kind, fields)] in the order printed: kind "result" with
    (name, median, unit, runs, target, size, what) or "failed" with the exit
    status."""
    rows, program = [], None
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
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
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[:1] == ["SIDE"]:
                fmt, size, runs = words[1], int(words[2]), int(words[3])
                values = [float(w) for w in words[4:]]
                rows.append((fmt, size, runs, values))
            elif words[:1] == ["FAILED"] or "did not read" in line:
                failures.append(line.strip())
    return rows, failures


def read_user(path):
    """([(format, size, runs, {field: value})], [lines that say the script
    stopped]); no log, no rows."""
    rows, failures = [], []
    if not os.path.exists(path):
        return rows, failures
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[:1] == ["USER"] and len(words) == 4 + len(USER_FIELDS):
                values = dict(zip(USER_FIELDS, (float(w) for w in words[4:])))
                rows.append((words[1], int(words[2]), int(words[3]), values))
            elif words[:1] in (["FAILED"], ["FAIL"]) or "the program read" in line or "must be built" in line:
                failures.append(line.strip())
    return rows, failures


def seconds(value):
    return "%.3f" % value


def ratio(a, b):
    return "%.2f" % (a / b) if b > 0 else "-"


# Our figure is a difference of two medians; on a small file it can come out
# at or below zero, where it says only that the load hides in the noise of
# Wine's start-up.
NOISE = "within start-up noise"


def wall_time(ours):
    return seconds(ours) if ours > 0 else NOISE


def wall_ratio(ours, theirs):
    return ratio(ours, theirs) if ours > 0 else "-"


def mib(kib):
    return "%.1f" % (kib / 1024.0)


def load_text(meta, key):
    return ", ".join(meta.get(key + "_load", "?").split())


def when(meta, start, end):
    day, start_time = (meta.get(start, "? ?").split() + ["?"])[:2]
    end_time = (meta.get(end, "? ?").split() + ["?"])[1]
    return ("%s, %s to %s UTC; load average (1, 5 and 15 minutes) %s at the start, %s at the end"
            % (day, start_time, end_time, load_text(meta, start), load_text(meta, end)))


def machine(meta):
    memory = int(meta.get("memory_kib", "0") or 0) / (1024.0 * 1024.0)
    virtual = ", a virtual machine (the processor reports a hypervisor)" if meta.get("hypervisor") == "yes" else ""
    return ("%s cores (%s), %.0f GiB of memory%s; Wine %s, assimp %s; built from commit %s"
            % (meta.get("cores", "?"), meta.get("cpu", "?"), memory, virtual,
               meta.get("wine", "?").replace("wine-", ""), meta.get("assimp", "?") or "?",
               meta.get("commit", "?")))


def page_touch(meta):
    words = meta.get("page_touch_s", "").split()
    if len(words) != 2:
        return "not measured in this run"
    took, pages = float(words[0]), int(words[1])
    return "%.2f s for 128 MiB, %.1f µs a page" % (took, took / pages * 1e6)


HEADER = """# Performance

Written by `bash scripts/bench.sh --write-doc` from one run on one machine:
every figure below comes from that run. To bring it up to date, run the
command again; do not edit this file by hand.

The first table shows how fast the program opens large scene files, measured
along the whole path a person takes through File > Open: the library's Load
through the real DLL, the host's record messages, the "Status" popup, then a
save in the native format. Debian's assimp (`assimp info FILE --raw`) reading
the same file is the yardstick. The second table lists every benchmark
program of `bench/`, each timing one step inside the program. The last
section times the user's path through the real program's windows: File >
Open, the views and the renders, beside assimp again.

## How the side-by-side figures are taken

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
- "cpu" is user plus system time of the process (`/usr/bin/time`); on a busy
  machine it is the steadier figure. Memory is the peak resident size of the
  whole process, Wine's own (about 36 MiB) included.
- Below a million triangles our figure also carries the spread of Wine's
  start-up (the difference between its median and its quickest run), so the
  small files may read worse than they are, and on a busy machine their
  figure can even come out below zero.
- Targets (issue 12, and issues 16 and 17 for the formats that joined later):
  our wall time at most 1.5 times assimp's at 100,000 triangles and at most
  equal at 1,000,000; peak memory no more than assimp's.
"""

BETWEEN = """## What stands between the load and assimp

`bench_recordcost` (in the second table) measures each step a reader takes per
record on the real main window. A triangle is four host messages (three
points, one object): {messages} under Wine in this run, where each SendMessage is a
round trip into Wine's Unix side and a callback into the window procedure.
Assimp reads a whole triangle, start-up included, in {assimp} at a million RAW
triangles in this run{share}. A profile
of the converter on 300,000 RAW triangles (`perf record`, taken once by hand,
not by this script) put about 40 % of its processor time in the message path
(the system call dispatcher, win32u, user32), about 20 % at the first stores
into new records (the cost per page above), and the rest in the reader
itself and the save.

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


def side_table(meta, rows, failures):
    out = ["## Opening files beside assimp", ""]
    runs = sorted({r[2] for r in rows})
    out.append("Medians of %s runs. %s." % (" and ".join(str(r) for r in runs) or "no", when(meta, "side_start", "side_end")))
    out.append("Machine: %s. Command: `%s` (it runs `bash bench/side_by_side.sh%s`)."
               % (machine(meta), meta.get("command", "?"), "".join(" " + r for r in meta.get("runs_arg", "").split())))
    out.append("")
    out.append("| format | triangles | ours (s) | assimp (s) | ratio | ours cpu (s) | assimp cpu (s) | ratio "
               "| ours (MiB) | assimp (MiB) | target | held | start-up taken off (s) |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    order = {f: i for i, f in enumerate(FORMAT_ORDER)}
    for fmt, size, _, v in sorted(rows, key=lambda r: (order.get(r[0], 99), r[1])):
        ours, theirs, ours_cpu, theirs_cpu, ours_kib, theirs_kib, start = v
        limit = SIDE_TIME_TARGETS.get(size)
        target = ("ratio at most %.1f, " % limit if limit else "") + "memory at most assimp's"
        held = []
        if limit:
            held.append("time " + ("yes" if theirs > 0 and ours / theirs <= limit else "no"))
        held.append("memory " + ("yes" if ours_kib <= theirs_kib else "no"))
        out.append("| %s | %s | %s | %s | %s | %.2f | %.2f | %s | %s | %s | %s | %s | %s |" % (
            FORMAT_NAMES.get(fmt, fmt), "{:,}".format(size), wall_time(ours), seconds(theirs), wall_ratio(ours, theirs),
            ours_cpu, theirs_cpu, ratio(ours_cpu, theirs_cpu), mib(ours_kib), mib(theirs_kib), target,
            ", ".join(held), seconds(start)))
    for failure in failures:
        out.append("")
        out.append("The script stopped: `%s`." % failure)
    out.append("")
    return out


USER_INTRO = """## The user's path beside assimp

The same files opened in the real program as a person opens them, by
`bench/userpath.sh`: `tests/e2e/qndrive.cpp` starts `qn3d.exe` under Wine
(headless prefix, the shipped settings with tables large enough for the
file), picks File > Open of the format, types the file's name into the Open
dialog and presses OK, then works the View and Render menus.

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
  Quick and Hidden Line. Each is timed from the command until idle, marked
  the same way.
- Memory: the peak working set of `qn3d.exe` right after the open (the step
  that does what assimp does, and the figure the memory target is set
  against) and at the end of the run, after both renders; assimp's peak
  resident size (`/usr/bin/time`).
- Each run starts the program afresh and is followed by `assimp info FILE
  --raw` on the same file: the two take turns run by run. Figures are
  medians of the runs of a series (one format at one size); the 1-minute
  load average is taken before and after each series. Our times start at
  the OK, after the program's start; assimp's is its whole command, its
  start-up included. A ratio is ours over assimp's: below 1 we are the
  quicker.
"""

USER_TARGETS = [
    # what, the figure of a series, the limit, the figure's text
    ("File > Open, OK to idle: at most 1.5 times assimp's time",
     lambda v: v["open"] / v["assimp"] if v["assimp"] > 0 else None, 1.5, "%.2f"),
    ("The load alone: at most assimp's time",
     lambda v: v["load"] / v["assimp"] if v["assimp"] > 0 else None, 1.0, "%.2f"),
    ("Repaint in a view (the slowest of View > Front, Top, Side): under 1 s",
     lambda v: max(v["front"], v["top"], v["side"]), 1.0, "%.3f s"),
    ("Render > Quick: under 2 s", lambda v: v["quick"], 2.0, "%.3f s"),
    ("Render > Hidden Line: under 2 s", lambda v: v["hidden"], 2.0, "%.3f s"),
    ("Peak memory after the open: at most assimp's",
     lambda v: v["open_kib"] / v["assimp_kib"] if v["assimp_kib"] > 0 else None, 1.0, "%.2f of assimp's"),
]


def target_holds(figure, limit, strict):
    if figure is None:
        return False
    return figure < limit if strict else figure <= limit


def user_section(meta, rows, failures):
    out = [USER_INTRO]
    if not rows:
        out.append("Not measured in this run.")
        out.append("")
    else:
        runs = sorted({r[2] for r in rows})
        out.append("Medians of %s runs. %s." % (" and ".join(str(r) for r in runs), when(meta, "user_start", "user_end")))
        out.append("Machine: %s. Command: `%s` (it runs `bash bench/userpath.sh%s`)."
                   % (machine(meta), meta.get("command", "?"), "".join(" " + r for r in meta.get("runs_arg", "").split())))
        out.append("")
    order = {f: i for i, f in enumerate(FORMAT_ORDER)}
    for size in sorted({r[1] for r in rows}):
        out.append("### %s triangles" % "{:,}".format(size))
        out.append("")
        out.append("| format | open (s) | load alone (s) | assimp (s) | open / assimp | load / assimp | Front (s) "
                   "| Top (s) | Side (s) | Redraw (s) | Quick (s) | Hidden Line (s) | ours after open (MiB) "
                   "| ours at end (MiB) | assimp (MiB) | load average |")
        out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
        for fmt, _, _, v in sorted((r for r in rows if r[1] == size), key=lambda r: order.get(r[0], 99)):
            out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s to %s |" % (
                FORMAT_NAMES.get(fmt, fmt), seconds(v["open"]), seconds(v["load"]), seconds(v["assimp"]),
                ratio(v["open"], v["assimp"]), ratio(v["load"], v["assimp"]), seconds(v["front"]),
                seconds(v["top"]), seconds(v["side"]), seconds(v["redraw"]), seconds(v["quick"]),
                seconds(v["hidden"]), mib(v["open_kib"]), mib(v["end_kib"]), mib(v["assimp_kib"]),
                "%.2f" % v["load_before"], "%.2f" % v["load_after"]))
        out.append("")
    out.append("### Targets at %s triangles" % "{:,}".format(USER_TARGET_SIZE))
    out.append("")
    out.append("A target holds only where every series of every format holds; a format with no figure is "
               "\"not measured\", and then the target is not said to hold.")
    out.append("")
    out.append("| target | %s | held |" % " | ".join(FORMAT_NAMES[f] for f in FORMAT_ORDER))
    out.append("|---|%s---|" % ("---|" * len(FORMAT_ORDER)))
    for what, figure_of, limit, text in USER_TARGETS:
        strict = text.endswith(" s")
        cells, held, missing = [], True, False
        for fmt in FORMAT_ORDER:
            series = [v for f, size, _, v in rows if f == fmt and size == USER_TARGET_SIZE]
            if not series:
                cells.append("not measured")
                missing = True
                continue
            figures = [figure_of(v) for v in series]
            cells.append(", ".join(text % x if x is not None else "-" for x in figures))
            held = held and all(target_holds(x, limit, strict) for x in figures)
        verdict = "no" if not held else "not measured" if missing else "yes"
        out.append("| %s | %s | %s |" % (what, " | ".join(cells), verdict))
    for failure in failures:
        out.append("")
        out.append("The script stopped: `%s`." % failure)
    out.append("")
    return out


def grouped(text):
    """Long numbers in `text` with their thousands marked: 1000000 -> 1,000,000."""
    return re.sub(r"\b\d{5,}\b", lambda m: "{:,}".format(int(m.group())), text)


def value_text(median, unit):
    if unit == "s":
        return "%.3f s" % median if abs(median) >= 0.01 else "%.2f ms" % (median * 1000)
    if unit == "ns":
        return "%.1f ns a record" % median
    return "%.3f" % median


def target_text(target, unit):
    if target == "none":
        return "none set", None
    limit = float(target)
    if unit == "s":
        return "under %g s" % limit, limit
    return "at most %g" % limit, limit


def programs_table(meta, rows):
    out = ["## Every benchmark program", ""]
    out.append("Each program runs under Wine on the real main window and times one step inside the process "
               "(from the call to its return, Wine's start-up not included); the median of its runs. "
               "%s." % when(meta, "programs_start", "programs_end"))
    out.append("Machine: %s. Command: `%s` (it runs every `build/bin/bench_*.exe`)."
               % (machine(meta), meta.get("command", "?")))
    out.append("")
    out.append("| program | what | size | median | runs | target | held |")
    out.append("|---|---|---|---|---|---|---|")
    failed = []
    for program, kind, fields in rows:
        if kind == "failed":
            failed.append((program, fields))
            continue
        name, median, unit, runs, target, size, what = fields
        target_words, limit = target_text(target, unit)
        if limit is None:
            held = "-"
        elif unit == "s":
            held = "yes" if median < limit else "no"
        else:
            held = "yes" if median <= limit else "no"
        out.append("| `%s` | %s | %s | %s | %d | %s | %s |" % (
            program, what, grouped(size), value_text(median, unit), runs, target_words, held))
    out.append("")
    out.append("Targets are those of the issue that asked for each benchmark (\"none set\" where it set none). "
               "No other program was timed this way, inside one process from the call to its return, so this "
               "table has no peer's figures; assimp's figures for the formats it reads are in the first table, "
               "measured the same way as ours there.")
    for program, status in failed:
        out.append("")
        out.append("`%s` failed in this run (exit status %s): its figures above are missing." % (program, status))
    out.append("")
    return out


def between(rows, side_rows):
    ns = {fields[0]: fields[1] for _, kind, fields in rows if kind == "result"}
    messages = "not measured"
    if "record_point_sent" in ns and "record_object_sent" in ns:
        messages = "%.2f µs" % ((3 * ns["record_point_sent"] + ns["record_object_sent"]) / 1000.0)
    assimp, share = "(not measured)", ""
    for fmt, size, _, v in side_rows:
        if fmt == "raw" and size == 1000000:
            assimp = "%.2f µs" % (v[1] / size * 1e6)
            if v[1] > 0 and "µs" in messages:
                part = float(messages.split()[0]) / (v[1] / size * 1e6)
                share = (": the four messages that every plug-in must send take %.0f %% of that on their own"
                         % (100 * part))
                if part >= 0.8:
                    share += (", so a ratio of 1.0 at a million triangles is out of reach while the records "
                              "are made through SendMessage")
    return BETWEEN.format(messages=messages, assimp=assimp, share=share)


def main():
    logs, output = sys.argv[1], sys.argv[2]
    meta = read_meta(os.path.join(logs, "run.meta"))
    programs = read_programs(os.path.join(logs, "programs.log"))
    side_rows, failures = read_side(os.path.join(logs, "side.log"))
    user_rows, user_failures = read_user(os.path.join(logs, "user.log"))
    lines = [HEADER]
    lines.append("The machine of this run: %s. The first write to each page of new memory, measured "
                 "natively at the start of the run: %s. Where a machine charges much for it (a virtual one "
                 "often does), it weighs on both programs per byte they use.\n"
                 % (machine(meta), page_touch(meta)))
    lines.extend(side_table(meta, side_rows, failures))
    lines.extend(programs_table(meta, programs))
    lines.append(between(programs, side_rows))
    lines.extend(user_section(meta, user_rows, user_failures))
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
