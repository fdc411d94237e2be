#!/usr/bin/env python3
"""The benchmark document's writer and the side-by-side files, checked on
small fixtures: what each table says from given logs of one or more series
(not timed), and that every format of make_triangles.py holds the same
triangles.
    perfdoc_test.py SOURCE_DIR"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
WRITER = os.path.join(SOURCE, "bench", "make_performance_doc.py")
TRIANGLES = os.path.join(SOURCE, "bench", "make_triangles.py")

META = """command=bash scripts/bench.sh --write-doc 3
runs_arg=3
cores=8
memory_kib=8388608
page_touch_s=0.500 32768
side_start=2026-12-16 20:14
side_start_load=8.10 6.20 7.30
side_end=2026-12-16 20:31
side_end_load=9.00 6.00 7.00
programs_start=2026-12-16 20:10
programs_start_load=5.00 6.00 7.00
programs_end=2026-12-16 20:13
programs_end_load=4.00 5.00 6.00
user_start=2026-12-16 20:32
user_start_load=9.50 6.50 7.50
user_end=2026-12-16 20:58
user_end_load=3.00 4.00 5.00
"""


def write_series(*series):
    """The document from these series, each a dict of its logs by name
    ("programs", "side", "user"; a log not given was not taken) and an
    optional "meta" that replaces META."""
    with tempfile.TemporaryDirectory() as top:
        folders = []
        for number, logs in enumerate(series):
            folder = os.path.join(top, "series%d" % number)
            os.mkdir(folder)
            given = dict(logs)
            given.setdefault("meta", META)
            for name, text in given.items():
                with open(os.path.join(folder, "run.meta" if name == "meta" else name + ".log"), "w") as f:
                    f.write(text)
            folders.append(folder)
        out = os.path.join(top, "PERFORMANCE.md")
        subprocess.run([sys.executable, WRITER, out] + folders, check=True)
        with open(out) as f:
            return f.read()


def write_doc(programs, side, user=None, series=3):
    """The document from `series` series with the same logs; with `user`
    None, no user.log."""
    logs = {"programs": programs, "side": side}
    if user is not None:
        logs["user"] = user
    return write_series(*[logs] * series)


def table_row(doc, *starts):
    """The cells of the first table row whose leading cells are `starts`."""
    for line in doc.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("|") and cells[:len(starts)] == list(starts):
            return cells
    raise AssertionError("no row %s in:\n%s" % (starts, doc))


class SideBySideTable(unittest.TestCase):
    # SIDE format triangles runs ours assimp ours_cpu assimp_cpu ours_KiB assimp_KiB start-up
    CASES = [
        # line, format, size, ours, assimp, ratio, cpu ratio, ours MiB, assimp MiB, held
        ("SIDE raw 1000000 5 3.0 4.0 2.0 1.0 102400 204800 .4", "RAW", "1,000,000",
         "3.000", "4.000", "0.75", "2.00", "100.0", "200.0", "time yes, memory yes"),
        ("SIDE nff 1000000 5 4.4 4.0 1.0 1.0 2048 1024 .4", "NFF", "1,000,000",
         "4.400", "4.000", "1.10", "1.00", "2.0", "1.0", "time no, memory no"),
        ("SIDE dxf 100000 5 1.5 1 1 1 1024 1024 .4", "DXF", "100,000",
         "1.500", "1.000", "1.50", "1.00", "1.0", "1.0", "time yes, memory yes"),
        ("SIDE 3ds 100000 5 .62 .4 1 1 1025 1024 .4", "3D Studio", "100,000",
         "0.620", "0.400", "1.55", "1.00", "1.0", "1.0", "time no, memory no"),
        ("SIDE obj 10000 5 -.1 .2 .3 .1 1024 2048 .4", "Wavefront", "10,000",
         "within start-up noise", "0.200", "-", "3.00", "1.0", "2.0", "memory yes"),
        ("SIDE dxf 10000 5 0 .2 .3 .1 1024 2048 .4", "DXF", "10,000",
         "within start-up noise", "0.200", "-", "3.00", "1.0", "2.0", "memory yes"),
    ]

    def test_each_row_shows_both_figures_their_ratio_and_whether_the_target_held(self):
        doc = write_doc("", "\n".join(case[0] for case in self.CASES) + "\n")
        for line, fmt, size, ours, theirs, r, cpu_r, ours_mib, theirs_mib, held in self.CASES:
            with self.subTest(line=line):
                cells = table_row(doc, fmt, size)
                self.assertEqual(cells[2:5], [ours, theirs, r])
                self.assertEqual(cells[7:10], [cpu_r, ours_mib, theirs_mib])
                self.assertEqual(cells[11:13], [held, "3"])

    def test_a_ratio_from_fewer_series_than_its_row_says_from_how_many(self):
        # assimp's cpu time of a small file reads 0.00 in some series, and our
        # wall time can come out at or below zero: no ratio there.
        def series(ours, assimp_cpu):
            return {"side": "SIDE raw 10000 3 %s .02 .03 %s 100 200 .4\n" % (ours, assimp_cpu)}
        cases = [
            # (ours wall, assimp cpu) of each series, wall ratio, cpu ratio
            ([(.04, .01), (.05, 0), (.06, .01)], "2.00–3.00", "3.00 (2 of 3 series)"),
            ([(.04, 0), (.05, 0), (.06, .01)], "2.00–3.00", "3.00 (1 of 3 series)"),
            ([(.04, 0), (.05, 0), (.06, 0)], "2.00–3.00", "-"),
            ([(.04, .01), (.05, .01), (.06, .01)], "2.00–3.00", "3.00"),
            ([(-.01, .01), (.05, .02), (.06, .01)], "2.50–3.00 (2 of 3 series)", "1.50–3.00"),
        ]
        for figures, wall, cpu in cases:
            with self.subTest(figures=figures):
                cells = table_row(write_series(*[series(*f) for f in figures]), "RAW", "10,000")
                self.assertEqual((cells[4], cells[7], cells[12]), (wall, cpu, "3"))

    def test_a_script_that_stopped_is_said_with_its_series(self):
        doc = write_series({"side": "the converter did not read /x/tri10.dxf cleanly\nFAILED side_by_side 1\n"})
        self.assertIn("The script stopped in series series0: `the converter did not read /x/tri10.dxf cleanly`",
                      doc)
        self.assertIn("The script stopped in series series0: `FAILED side_by_side 1`", doc)


def part(doc, heading):
    """The lines of `doc` under `heading` up to the next heading of its level or above."""
    level = heading.split(" ")[0]
    lines = doc.splitlines()
    if heading not in lines:
        raise AssertionError("no heading %r in:\n%s" % (heading, doc))
    start = lines.index(heading) + 1
    end = start
    while end < len(lines) and not (lines[end].startswith("#") and
                                    lines[end].split(" ")[0] in ("#" * n for n in range(1, len(level) + 1))):
        end += 1
    return "\n".join(lines[start:end])


USER_SECTION = "## The user's path beside assimp"
USER_TARGETS = "### Targets at 1,000,000 triangles"


def user_line(fmt, size, open_s=3.0, load_s=1.5, assimp_s=2.0, front=0.5, top=0.5, side=0.5, quick=1.5,
              hidden=1.5, open_kib=102400, end_kib=153600, assimp_kib=204800, runs=3, scene="random",
              load_before=1.5, load_after=2.5):
    """A USER line of bench/userpath.sh, with figures that hold every target unless given."""
    return "USER %s %s %d %d %s %s %s %s %s %s 0.02 %s %s %d %d %d %s %s\n" % (
        scene, fmt, size, runs, open_s, load_s, assimp_s, front, top, side, quick, hidden, open_kib, end_kib,
        assimp_kib, load_before, load_after)


def target_cells(doc, target, scene="random"):
    """The cells after the target's name in the user's path's targets table."""
    targets = part(part(doc, USER_SECTION), USER_TARGETS)
    rows = [line for line in targets.splitlines() if line.startswith("| " + target) and
            line.split("|")[2].strip() == scene]
    if len(rows) != 1:
        raise AssertionError("%d rows of %r, %s in:\n%s" % (len(rows), target, scene, targets))
    return [c.strip() for c in rows[0].strip().strip("|").split("|")][1:]


class UserPathSection(unittest.TestCase):
    def test_each_file_is_a_row_of_its_size_with_open_load_assimp_and_both_ratios(self):
        doc = write_doc("", "", user_line("raw", 10000, 0.25, 0.125, 0.5, 0.01, 0.02, 0.03, 0.04, 0.05,
                                          40960, 51200, 20480)
                        + user_line("dxf", 1000000, 4.5, 2.1, 3.0, 0.9, 1.2, 0.7, 1.9, 2.5, 215040, 307200, 204800)
                        + user_line("dxf", 1000000, 4.0, 2.0, 2.0, 0.9, 1.2, 0.7, 3.1, 2.5, 215040, 307200, 204800,
                                    scene="terrain"))
        section = part(doc, USER_SECTION)
        self.assertEqual(table_row(part(section, "### 10,000 triangles"), "random", "RAW"),
                         ["random", "RAW", "0.250", "0.125", "0.500", "0.50", "0.25", "0.010", "0.020", "0.030",
                          "0.020", "0.040", "0.050", "40.0", "50.0", "20.0", "1.50–2.50", "3"])
        million = part(section, "### 1,000,000 triangles")
        self.assertEqual(table_row(million, "random", "DXF"),
                         ["random", "DXF", "4.500", "2.100", "3.000", "1.50", "0.70", "0.900", "1.200", "0.700",
                          "0.020", "1.900", "2.500", "210.0", "300.0", "200.0", "1.50–2.50", "3"])
        self.assertEqual(table_row(million, "terrain", "DXF")[2:12],
                         ["4.000", "2.000", "2.000", "2.00", "1.00", "0.900", "1.200", "0.700", "0.020", "3.100"])
        self.assertNotIn("DXF", part(section, "### 10,000 triangles"))

    # Every format at a million triangles; each case changes one figure of
    # one format: target row, format, figures, expected cell, held.
    CASES = [
        ("File > Open", "nff", {}, "1.50", "yes"),
        ("File > Open", "nff", {"open_s": 3.01}, "1.50", "no"),  # 1.505 shows as 1.50 yet fails
        ("File > Open", "obj", {"open_s": 3.2}, "1.60", "no"),
        ("The load alone", "3ds", {"load_s": 2.0}, "1.00", "yes"),
        ("The load alone", "3ds", {"load_s": 2.2}, "1.10", "no"),
        ("Repaint in a view", "raw", {"side": 1.0}, "1.000 s", "no"),
        ("Repaint in a view", "raw", {"top": 0.999}, "0.999 s", "yes"),
        ("Repaint in a view", "dxf", {"front": 1.25}, "1.250 s", "no"),
        ("Render > Quick", "obj", {"quick": 2.0}, "2.000 s", "no"),
        ("Render > Quick", "obj", {}, "1.500 s", "yes"),
        ("Render > Hidden Line", "nff", {"hidden": 2.1}, "2.100 s", "no"),
        ("Render > Hidden Line", "nff", {"hidden": 1.99}, "1.990 s", "yes"),
        ("Peak memory", "raw", {"open_kib": 204800, "end_kib": 409600}, "1.00 of assimp's", "yes"),
        ("Peak memory", "raw", {"open_kib": 215040}, "1.05 of assimp's", "no"),
    ]
    COLUMN = {"raw": 1, "nff": 2, "dxf": 3, "3ds": 4, "obj": 5}

    def test_a_target_at_a_million_holds_only_where_every_format_holds(self):
        for target, fmt, figures, cell, held in self.CASES:
            with self.subTest(target=target, format=fmt, figures=figures):
                log = "".join(user_line(f, 1000000, **(figures if f == fmt else {})) for f in self.COLUMN)
                cells = target_cells(write_doc("", "", log), target)
                self.assertEqual(cells[self.COLUMN[fmt]], cell)
                self.assertEqual(cells[-1], held)

    def test_each_scene_has_its_own_targets(self):
        log = "".join(user_line(f, 1000000) + user_line(f, 1000000, scene="terrain", quick=3.1 if f == "dxf" else 1.5)
                      for f in self.COLUMN)
        doc = write_doc("", "", log)
        self.assertEqual(target_cells(doc, "Render > Quick")[-1], "yes")
        self.assertEqual(target_cells(doc, "Render > Quick", "terrain"),
                         ["terrain", "1.500 s", "1.500 s", "3.100 s", "1.500 s", "1.500 s", "no"])

    def test_a_format_missing_is_not_measured_and_the_target_is_not_said_to_hold(self):
        log = "".join(user_line(f, 1000000) for f in ("raw", "nff", "dxf", "3ds"))
        log += user_line("obj", 100000) + user_line("nff", 1000000, quick=2.5)
        doc = write_doc("", "", log)
        self.assertEqual(target_cells(doc, "File > Open, OK to idle: at most 1.5 times assimp's time"),
                         ["random", "1.50", "1.50", "1.50", "1.50", "not measured", "not measured"])
        # A second figure of NFF that does not hold spoils the first one.
        self.assertEqual(target_cells(doc, "Render > Quick: under 2 s"),
                         ["random", "1.500 s", "1.500–2.500 s", "1.500 s", "1.500 s", "not measured", "no"])

    def test_no_user_log_says_not_measured(self):
        section = part(write_doc("", ""), USER_SECTION)
        self.assertIn("Not measured in these series.", section)
        rows = [line for line in part(section, USER_TARGETS).splitlines()
                if line.startswith("| ") and not line.startswith("| target ")]
        self.assertEqual(len(rows), 6)
        for line in rows:
            with self.subTest(line=line):
                self.assertEqual(line.count("not measured"), 6)

    def test_the_section_carries_its_series_runs_and_a_stop(self):
        section = part(write_doc("", "", user_line("raw", 10000) + "FAILED userpath 1\n"), USER_SECTION)
        self.assertIn("From 3 series (`bash bench/userpath.sh`); medians of 3 runs in each.", section)
        self.assertIn("The script stopped in series series2: `FAILED userpath 1`", section)

    def test_a_run_run_again_is_said_and_is_no_stop(self):
        retry = 'RETRY random nff 10000: FAIL in scenario time, step 7 (quick): no "Status" popup within 120 s'
        section = part(write_series({"user": user_line("nff", 10000) + retry + "\n"}), USER_SECTION)
        self.assertIn("A run in series series0 was run again after the driver failed (its figures are those of the "
                      "second try): `%s`." % retry, section)
        self.assertNotIn("stopped", section)
        self.assertEqual(table_row(part(section, "### 10,000 triangles"), "random", "NFF")[-1], "1")

    def test_the_sections_stay_in_order(self):
        doc = write_doc("", "SIDE raw 10000 3 .1 .1 .1 .1 1 1 .4\n", user_line("raw", 10000))
        headings = [line for line in doc.splitlines() if line.startswith("## ")]
        self.assertEqual(headings, ["## The series", "## How the side-by-side figures are taken",
                                    "## Opening files beside assimp", "## Every benchmark program",
                                    "## What stands between the load and assimp", USER_SECTION])


class ProgramsTable(unittest.TestCase):
    LOG = """== bench_a
prose that is not read
RESULT a_load 0.999 s 7 1 | 1000000 triangles | a load
RESULT a_save 1 s 7 1 | 5 points | a save
RESULT a_ratio 1.1 ratio 7 1.1 | 100,000 triangles | with / without
RESULT a_ratio_over 1.2 ratio 7 1.1 | 100,000 triangles | with / without, again
RESULT a_clear 0.0004 s 7 none | 5 points | a clear
== bench_b
RESULT b_step 269.04 ns 5 none | 1000000 records | a step
FAILED bench_c 3
"""
    CASES = [
        # program, what, size, median, runs, target, held, series
        ("`bench_a`", "a load", "1,000,000 triangles", "0.999 s", "7", "under 1 s", "yes", "3"),
        ("`bench_a`", "a save", "5 points", "1.000 s", "7", "under 1 s", "no", "3"),
        ("`bench_a`", "with / without", "100,000 triangles", "1.100", "7", "at most 1.1", "yes", "3"),
        ("`bench_a`", "with / without, again", "100,000 triangles", "1.200", "7", "at most 1.1", "no", "3"),
        ("`bench_a`", "a clear", "5 points", "0.40 ms", "7", "none set", "-", "3"),
        ("`bench_b`", "a step", "1,000,000 records", "269.0 ns a record", "5", "none set", "-", "3"),
    ]

    def test_each_figure_is_one_row_with_its_target_and_whether_it_held(self):
        doc = write_doc(self.LOG, "")
        for case in self.CASES:
            with self.subTest(case=case):
                self.assertEqual(table_row(doc, case[0], case[1]), list(case))

    def test_a_program_that_failed_is_said_with_its_series(self):
        doc = write_series({"programs": self.LOG}, {"programs": self.LOG.replace("FAILED bench_c 3\n", "")})
        self.assertIn("`bench_c` failed in series series0 (exit status 3)", doc)
        self.assertNotIn("series series1 (exit", doc)

    def test_the_records_of_a_triangle_are_set_against_assimps_whole_triangle(self):
        log = ("== bench_recordcost\n"
               "RESULT record_point 20 ns 5 none | 1000000 records | NewPoint called directly\n"
               "RESULT record_object %d ns 5 none | 1000000 records | NewObject (triangle) directly\n"
               "RESULT record_point_sent 300 ns 5 none | 1000000 records | PM_NEWPOINT\n"
               "RESULT record_object_sent %d ns 5 none | 1000000 records | PM_NEWOBJECT\n")
        doc = write_series({"programs": log % (70, 400), "side": "SIDE raw 1000000 5 2 2.6 1 1 1 1 .4\n"},
                           {"programs": log % (30, 1400), "side": "SIDE raw 1000000 5 2 2.3 1 1 1 1 .4\n"})
        section = " ".join(part(doc, "## What stands between the load and assimp").split())
        self.assertIn("the four records take 0.09–0.13 µs in these series.", section)
        self.assertIn("they would take 1.30–2.30 µs in these series,", section)
        self.assertIn("at a million RAW triangles takes 2.30–2.60 µs in these series", section)
        # 0.13 and 1.30 of 2.60 in one series, 0.09 and 2.30 of 2.30 in the other.
        self.assertIn(": the four records made directly take 4–5 % of it, the four messages would take 50–100 %.",
                      section)
        self.assertNotIn("out of reach", section)
        self.assertIn("50–100 %. At a million triangles "
                      "the first table shows a load quicker than assimp's in every series: RAW (0.77–0.87 times "
                      "assimp's time).", section)

    def test_a_load_is_said_quicker_only_where_every_series_is(self):
        # RAW is quicker in one series only.
        doc = write_series({"side": "SIDE raw 1000000 5 2 2.6 1 1 1 1 .4\nSIDE 3ds 1000000 5 1 2 1 1 1 1 .4\n"},
                           {"side": "SIDE raw 1000000 5 2.7 2.6 1 1 1 1 .4\nSIDE 3ds 1000000 5 1 4 1 1 1 1 .4\n"})
        section = " ".join(part(doc, "## What stands between the load and assimp").split())
        self.assertIn("quicker than assimp's in every series: 3D Studio (0.25–0.50 times assimp's time).", section)

    def test_records_not_measured_are_said_so(self):
        section = " ".join(part(write_series({"programs": "", "side": ""}),
                                "## What stands between the load and assimp").split())
        self.assertIn("the four records were not measured in these series.", section)
        self.assertIn("they were not measured in these series,", section)
        self.assertIn("at a million RAW triangles were not measured in these series.", section)


def meta(start, load, busy):
    """META with every stage started at `start`, at `load`, with `busy` processes."""
    lines = ["command=bash scripts/bench.sh --write-doc 3", "commit=abc1234", "cores=8", "memory_kib=8388608"]
    for stage in ("programs", "side", "user"):
        for end in ("start", "end"):
            lines += ["%s_%s=2026-12-16 %s" % (stage, end, start), "%s_%s_load=%s" % (stage, end, load),
                      "%s_%s_busy=%s" % (stage, end, busy)]
    return "\n".join(lines) + "\n"


class SeriesMerged(unittest.TestCase):
    """Several series: each figure the range of the series, a ratio taken
    within each series, a target held only where every series holds."""

    def test_figures_are_ranges_and_ratios_are_taken_within_each_series(self):
        doc = write_series({"side": "SIDE raw 1000000 5 1.0 2.0 1.0 2.0 100 200 .30\n"},
                           {"side": "SIDE raw 1000000 5 3.0 4.0 1.0 1.0 300 400 .50\n"},
                           {"side": "SIDE raw 1000000 5 2.0 2.0 1.0 4.0 200 200 .40\n"})
        cells = table_row(doc, "RAW", "1,000,000")
        # Not 1.0/4.0 to 3.0/2.0: each ratio pairs the figures of one series.
        self.assertEqual(cells[2:], ["1.000–3.000", "2.000–4.000", "0.50–1.00", "1.00", "1.00–4.00", "0.25–1.00",
                                     "0.1–0.3", "0.2–0.4", "ratio at most 1.0, memory at most assimp's",
                                     "time yes, memory yes", "3", "0.300–0.500"])

    HOLDING = {"side": "SIDE raw 1000000 5 1 2 1 1 100 200 .4\n",
               "programs": "== bench_a\nRESULT a_save 0.3 s 5 0.5 | 5 points | a save\n",
               "user": "".join(user_line(f, 1000000) for f in ("raw", "nff", "dxf", "3ds", "obj"))}
    FAILING = {"side": "SIDE raw 1000000 5 2.1 2 1 1 100 200 .4\n",
               "programs": "== bench_a\nRESULT a_save 0.59 s 5 0.5 | 5 points | a save\n",
               "user": HOLDING["user"].replace("USER random dxf 1000000 3 3.0", "USER random dxf 1000000 3 3.2")}

    @staticmethod
    def verdicts(doc):
        return (table_row(doc, "RAW", "1,000,000")[11], table_row(doc, "`bench_a`", "a save")[6],
                target_cells(doc, "File > Open")[-1])

    CASES = [
        # series (True: every figure holds), verdicts of side, programs, user
        ([True, True, True], ("time yes, memory yes", "yes", "yes")),
        ([True, True, True, True], ("time yes, memory yes", "yes", "yes")),
        ([True, False, True], ("time no, memory yes", "no", "no")),
        ([False, True, True, True], ("time no, memory yes", "no", "no")),
        ([True, True], ("time too few series, memory too few series", "too few series", "too few series")),
        ([True], ("time too few series, memory too few series", "too few series", "too few series")),
        ([True, False], ("time no, memory too few series", "no", "no")),
    ]

    def test_a_target_holds_only_where_every_one_of_three_series_or_more_holds(self):
        for holds, expected in self.CASES:
            with self.subTest(holds=holds):
                doc = write_series(*[self.HOLDING if h else self.FAILING for h in holds])
                self.assertEqual(self.verdicts(doc), expected)

    def test_the_ranges_come_from_the_series_that_ran_the_stage(self):
        doc = write_series({"programs": self.FAILING["programs"]}, {"programs": self.HOLDING["programs"]},
                           {"programs": self.HOLDING["programs"], "side": self.HOLDING["side"]})
        self.assertEqual(table_row(doc, "`bench_a`", "a save")[3:], ["0.300–0.590 s", "5", "under 0.5 s", "no", "3"])
        self.assertEqual(table_row(doc, "RAW", "1,000,000")[11:13], ["time too few series, memory too few series",
                                                                    "1"])
        self.assertIn("From 1 series (`bash bench/side_by_side.sh`)", doc)
        self.assertIn("Not measured in these series.", doc)

    def test_each_series_says_when_it_ran_its_load_and_what_else_ran(self):
        doc = write_series({"programs": "", "meta": meta("09:58", "15.10 9.20 4.40", "14 cc1plus, 2 ld")},
                           {"user": "", "meta": meta("10:40", "2.00 3.00 4.00", "")})
        series = part(doc, "## The series")
        self.assertEqual(table_row(series, "series0"),
                         ["series0", "`bash scripts/bench.sh --write-doc 3`", "abc1234", "programs",
                          "2026-12-16, 09:58 to 09:58", "15.10, 9.20, 4.40", "15.10, 9.20, 4.40",
                          "14 cc1plus, 2 ld", "14 cc1plus, 2 ld"])
        self.assertEqual(table_row(series, "series1")[3:], ["user's path", "2026-12-16, 10:40 to 10:40",
                                                            "2.00, 3.00, 4.00", "2.00, 3.00, 4.00", "none", "none"])
        self.assertEqual([line.split("|")[1].strip() for line in series.splitlines() if line.startswith("| series")],
                         ["series", "series0", "series1"])


def make(kind, count, directory, scene="random"):
    path = os.path.join(directory, "%s.%s" % (scene, kind))
    subprocess.run([sys.executable, TRIANGLES, kind, str(count), path, scene], check=True)
    return path


def text_numbers(path, skip):
    """Every number of the text file after `skip` lines, lines that start with
    a keyword left out."""
    numbers = []
    with open(path) as f:
        for line in f.readlines()[skip:]:
            words = line.split()
            if words and words[0] == "v":
                words = words[1:]
            try:
                numbers.extend(float(w) for w in words)
            except ValueError:
                pass
    return numbers


def studio_meshes(path):
    """[(points, faces)] of each mesh of a 3D Studio file, walked by chunk
    lengths: points as floats, faces as (a, b, c) triples."""
    data = open(path, "rb").read()
    meshes = []

    def walk(start, end):
        while start + 6 <= end:
            ident, length = struct.unpack_from("<HI", data, start)
            body, stop = start + 6, start + length
            assert length >= 6 and stop <= end, "chunk 0x%04x overruns its parent" % ident
            if ident in (0x4D4D, 0x3D3D, 0x4100):
                walk(body, stop)
            elif ident == 0x4000:
                walk(data.index(b"\0", body) + 1, stop)
            elif ident == 0x4110:
                count = struct.unpack_from("<H", data, body)[0]
                meshes.append([list(struct.unpack_from("<%df" % (3 * count), data, body + 2)), None])
            elif ident == 0x4120:
                count = struct.unpack_from("<H", data, body)[0]
                words = struct.unpack_from("<%dH" % (4 * count), data, body + 2)
                meshes[-1][1] = [words[i:i + 3] for i in range(0, len(words), 4)]
            start = stop
    walk(0, len(data))
    return meshes


class SameTrianglesInEveryFormat(unittest.TestCase):
    COUNT = 21846  # one more than a 3D Studio mesh holds

    def test_text_formats_hold_the_raw_files_numbers(self):
        for scene in ("random", "terrain"):
            with self.subTest(scene=scene), tempfile.TemporaryDirectory() as directory:
                raw = text_numbers(make("raw", self.COUNT, directory, scene), 1)
                self.assertEqual(len(raw), 9 * self.COUNT)
                nff = text_numbers(make("nff", self.COUNT, directory, scene), 1)  # "p 3" lines are left out
                obj = text_numbers(make("obj", self.COUNT, directory, scene), 1)[:9 * self.COUNT]
                dxf_lines = open(make("dxf", self.COUNT, directory, scene)).read().split("\n")
                dxf = []
                for i in range(4, len(dxf_lines) - 1, 2):
                    code = dxf_lines[i].strip()
                    if code in ("10", "20", "30", "11", "21", "31", "12", "22", "32"):
                        dxf.append(float(dxf_lines[i + 1]))
                for name, numbers in (("nff", nff), ("obj", obj), ("dxf", dxf)):
                    with self.subTest(format=name):
                        self.assertEqual(len(numbers), len(raw))
                        differ = [i for i, (a, b) in enumerate(zip(numbers, raw)) if a != b]
                        self.assertEqual(differ[:3], [])

    def test_studio_meshes_split_at_65535_points_and_keep_the_triangles(self):
        with tempfile.TemporaryDirectory() as directory:
            raw = text_numbers(make("raw", self.COUNT, directory), 1)
            meshes = studio_meshes(make("3ds", self.COUNT, directory))
        self.assertEqual([(len(p) // 3, len(f)) for p, f in meshes], [(65535, 21845), (3, 1)])
        points = [v for p, _ in meshes for v in p]
        self.assertEqual(len(points), len(raw))
        worst = max(abs(a - b) for a, b in zip(points, raw))
        self.assertLess(worst, 1e-5)  # single precision of numbers up to 100
        for p, faces in meshes:
            self.assertEqual(faces, [(3 * i, 3 * i + 1, 3 * i + 2) for i in range(len(faces))])


def triangles_of(path):
    """The triangles of a RAW file, each as three (x, y, z) corners."""
    numbers = text_numbers(path, 1)
    return [[tuple(numbers[i + 3 * k:i + 3 * k + 3]) for k in range(3)] for i in range(0, len(numbers), 9)]


class TerrainGrid(unittest.TestCase):
    """The terrain scene: small faces that tile the square in x and z once."""

    def test_seen_from_above_every_spot_of_the_square_lies_in_exactly_one_triangle(self):
        with tempfile.TemporaryDirectory() as directory:
            faces = triangles_of(make("raw", 2 * 6 * 6, directory, "terrain"))  # a full 6 by 6 grid
        self.assertEqual(len(faces), 72)

        def inside(a, b, c, x, z):
            sides = [(q[0] - p[0]) * (z - p[2]) - (q[2] - p[2]) * (x - p[0]) for p, q in ((a, b), (b, c), (c, a))]
            return all(d > 0 for d in sides) or all(d < 0 for d in sides)

        # Spots off every grid line and diagonal: 200/6 apart is one cell.
        spots = [(-100 + (i + 0.37) * 200 / 30, -100 + (j + 0.61) * 200 / 30) for i in range(30) for j in range(30)]
        covering = [sum(inside(*face, x, z) for face in faces) for x, z in spots]
        self.assertEqual([n for n in covering if n != 1], [])
        heights = [y for face in faces for _, y, _ in face]
        self.assertGreater(max(heights) - min(heights), 10)  # a relief, not a flat sheet

    def test_a_count_that_fills_no_whole_grid_stops_at_the_count(self):
        with tempfile.TemporaryDirectory() as directory:
            faces = triangles_of(make("raw", 1001, directory, "terrain"))
        self.assertEqual(len(faces), 1001)
        # 1001 triangles fit a grid of 23 by 23 cells (1058 triangles): cells 200/23 wide.
        widths = [max(p[0] for p in f) - min(p[0] for p in f) for f in faces]
        self.assertAlmostEqual(min(widths), 200 / 23, places=5)
        self.assertAlmostEqual(max(widths), 200 / 23, places=5)


if __name__ == "__main__":
    unittest.main(verbosity=1)
