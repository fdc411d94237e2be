#!/usr/bin/env python3
"""The benchmark document's writer and the side-by-side files, checked on
small fixtures: what each table says from given logs (not timed), and that
every format of make_triangles.py holds the same triangles.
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


def write_doc(programs, side, user=None):
    """The document from these logs; with `user` None, no user.log."""
    with tempfile.TemporaryDirectory() as logs:
        logs_given = [("run.meta", META), ("programs.log", programs), ("side.log", side)]
        if user is not None:
            logs_given.append(("user.log", user))
        for name, text in logs_given:
            with open(os.path.join(logs, name), "w") as f:
                f.write(text)
        out = os.path.join(logs, "PERFORMANCE.md")
        subprocess.run([sys.executable, WRITER, logs, out], check=True)
        with open(out) as f:
            return f.read()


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
                self.assertEqual(cells[11], held)

    def test_the_table_carries_its_runs_time_load_and_command(self):
        doc = write_doc("", "SIDE raw 10000 3 .1 .1 .1 .1 1 1 .4\n")
        self.assertIn("Medians of 3 runs. 2026-12-16, 20:14 to 20:31 UTC", doc)
        self.assertIn("8.10, 6.20, 7.30 at the start, 9.00, 6.00, 7.00 at the end", doc)
        self.assertIn("`bash scripts/bench.sh --write-doc 3` (it runs `bash bench/side_by_side.sh 3`)", doc)

    def test_a_script_that_stopped_is_said(self):
        doc = write_doc("", "the converter did not read /x/tri10.dxf cleanly\nFAILED side_by_side 1\n")
        self.assertIn("The script stopped: `the converter did not read /x/tri10.dxf cleanly`", doc)
        self.assertIn("The script stopped: `FAILED side_by_side 1`", doc)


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
              hidden=1.5, open_kib=102400, end_kib=153600, assimp_kib=204800, runs=3):
    """A USER line of bench/userpath.sh, with figures that hold every target unless given."""
    return "USER %s %d %d %s %s %s %s %s %s 0.02 %s %s %d %d %d 1.50 2.50\n" % (
        fmt, size, runs, open_s, load_s, assimp_s, front, top, side, quick, hidden, open_kib, end_kib, assimp_kib)


class UserPathSection(unittest.TestCase):
    def test_each_series_is_a_row_of_its_size_with_open_load_assimp_and_both_ratios(self):
        doc = write_doc("", "", user_line("raw", 10000, 0.25, 0.125, 0.5, 0.01, 0.02, 0.03, 0.04, 0.05,
                                          40960, 51200, 20480)
                        + user_line("dxf", 1000000, 4.5, 2.1, 3.0, 0.9, 1.2, 0.7, 1.9, 2.5, 215040, 307200, 204800))
        section = part(doc, USER_SECTION)
        self.assertEqual(table_row(part(section, "### 10,000 triangles"), "RAW"),
                         ["RAW", "0.250", "0.125", "0.500", "0.50", "0.25", "0.010", "0.020", "0.030", "0.020",
                          "0.040", "0.050", "40.0", "50.0", "20.0", "1.50 to 2.50"])
        self.assertEqual(table_row(part(section, "### 1,000,000 triangles"), "DXF"),
                         ["DXF", "4.500", "2.100", "3.000", "1.50", "0.70", "0.900", "1.200", "0.700", "0.020",
                          "1.900", "2.500", "210.0", "300.0", "200.0", "1.50 to 2.50"])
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
                row = [c for c in part(part(write_doc("", "", log), USER_SECTION), USER_TARGETS).splitlines()
                       if c.startswith("| " + target)]
                self.assertEqual(len(row), 1, row)
                cells = [c.strip() for c in row[0].strip().strip("|").split("|")]
                self.assertEqual(cells[self.COLUMN[fmt]], cell)
                self.assertEqual(cells[-1], held)

    def test_a_format_missing_is_not_measured_and_the_target_is_not_said_to_hold(self):
        log = "".join(user_line(f, 1000000) for f in ("raw", "nff", "dxf", "3ds"))
        log += user_line("obj", 100000) + user_line("nff", 1000000, quick=2.5)
        targets = part(part(write_doc("", "", log), USER_SECTION), USER_TARGETS)
        self.assertEqual(table_row(targets, "File > Open, OK to idle: at most 1.5 times assimp's time")[1:],
                         ["1.50", "1.50, 1.50", "1.50", "1.50", "not measured", "not measured"])
        # A second series of NFF that does not hold spoils the first one.
        self.assertEqual(table_row(targets, "Render > Quick: under 2 s")[1:],
                         ["1.500 s", "1.500 s, 2.500 s", "1.500 s", "1.500 s", "not measured", "no"])

    def test_no_user_log_says_not_measured(self):
        section = part(write_doc("", ""), USER_SECTION)
        self.assertIn("Not measured in this run.", section)
        rows = [line for line in part(section, USER_TARGETS).splitlines()
                if line.startswith("| ") and not line.startswith("| target ")]
        self.assertEqual(len(rows), 6)
        for line in rows:
            with self.subTest(line=line):
                self.assertEqual(line.count("not measured"), 6)

    def test_the_section_carries_its_runs_time_load_command_and_a_stop(self):
        section = part(write_doc("", "", user_line("raw", 10000) + "FAILED userpath 1\n"), USER_SECTION)
        self.assertIn("Medians of 3 runs. 2026-12-16, 20:32 to 20:58 UTC", section)
        self.assertIn("9.50, 6.50, 7.50 at the start, 3.00, 4.00, 5.00 at the end", section)
        self.assertIn("`bash scripts/bench.sh --write-doc 3` (it runs `bash bench/userpath.sh 3`)", section)
        self.assertIn("The script stopped: `FAILED userpath 1`", section)

    def test_the_sections_before_stay(self):
        doc = write_doc("", "SIDE raw 10000 3 .1 .1 .1 .1 1 1 .4\n", user_line("raw", 10000))
        headings = [line for line in doc.splitlines() if line.startswith("## ")]
        self.assertEqual(headings, ["## How the side-by-side figures are taken", "## Opening files beside assimp",
                                    "## Every benchmark program", "## What stands between the load and assimp",
                                    USER_SECTION])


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
        # program, what, size, median, runs, target, held
        ("`bench_a`", "a load", "1,000,000 triangles", "0.999 s", "7", "under 1 s", "yes"),
        ("`bench_a`", "a save", "5 points", "1.000 s", "7", "under 1 s", "no"),
        ("`bench_a`", "with / without", "100,000 triangles", "1.100", "7", "at most 1.1", "yes"),
        ("`bench_a`", "with / without, again", "100,000 triangles", "1.200", "7", "at most 1.1", "no"),
        ("`bench_a`", "a clear", "5 points", "0.40 ms", "7", "none set", "-"),
        ("`bench_b`", "a step", "1,000,000 records", "269.0 ns a record", "5", "none set", "-"),
    ]

    def test_each_figure_is_one_row_with_its_target_and_whether_it_held(self):
        doc = write_doc(self.LOG, "")
        for case in self.CASES:
            with self.subTest(case=case):
                self.assertEqual(table_row(doc, case[0], case[1]), list(case))

    def test_a_program_that_failed_is_said(self):
        doc = write_doc(self.LOG, "")
        self.assertIn("`bench_c` failed in this run (exit status 3)", doc)

    def test_the_messages_of_a_triangle_are_set_against_assimps_whole_triangle(self):
        log = ("== bench_recordcost\n"
               "RESULT record_point_sent 300 ns 5 none | 1000000 records | PM_NEWPOINT\n"
               "RESULT record_object_sent 400 ns 5 none | 1000000 records | PM_NEWOBJECT\n")
        doc = write_doc(log, "SIDE raw 1000000 5 2 2.6 1 1 1 1 .4\n")
        self.assertIn("one object): 1.30 µs under Wine", doc)
        self.assertIn("in 2.60 µs at a million RAW", doc)
        self.assertIn("take 50 % of that on their own.", doc)


def make(kind, count, directory):
    path = os.path.join(directory, "t." + kind)
    subprocess.run([sys.executable, TRIANGLES, kind, str(count), path], check=True)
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
        with tempfile.TemporaryDirectory() as directory:
            raw = text_numbers(make("raw", self.COUNT, directory), 1)
            self.assertEqual(len(raw), 9 * self.COUNT)
            nff = text_numbers(make("nff", self.COUNT, directory), 1)  # "p 3" lines are left out
            obj = text_numbers(make("obj", self.COUNT, directory), 1)[:9 * self.COUNT]
            dxf_lines = open(make("dxf", self.COUNT, directory)).read().split("\n")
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


if __name__ == "__main__":
    unittest.main(verbosity=1)
