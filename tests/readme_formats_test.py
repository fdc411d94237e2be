#!/usr/bin/env python3
"""The README's list of the formats that File > Open and File > Save read and
write, checked against the File menu of the resource script: every format it
names has a Save item, and an Open item unless the list says it only saves.
    readme_formats_test.py SOURCE_DIR"""
import os
import re
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
LEAD = "File > Open and File > Save through the scene-format libraries:"


def key(name):
    """A name without accelerators, dots, blanks and case."""
    return re.sub(r"[^a-z0-9]", "", name.lower())


def menu_items(popup):
    """The item texts of the File menu's popup `popup` ("&Open", "&Save")."""
    with open(os.path.join(SOURCE, "resources", "shell.rc"), encoding="latin-1") as f:
        script = f.read()
    start = script.index('POPUP "%s"' % popup)
    body = script[script.index("BEGIN", start):script.index("END", start)]
    return [key(text) for text in re.findall(r'MENUITEM "([^"]*)"', body)]


def listed_formats():
    """(name, saves only) for each format of the README's read-and-write list."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        text = " ".join(f.read().split())
    start = text.index(LEAD) + len(LEAD)
    listing = text[start:text.index(" read and write", start)]
    # A remark in brackets may hold commas of its own; "(save; ...)" marks a
    # format that only saves.
    listing = re.sub(r"\(([^)]*)\)", lambda m: "[saves only]" if m.group(1).startswith("save") else "", listing)
    formats = []
    for part in re.split(r",\s*|\s+and\s+", listing):
        saves_only = "[saves only]" in part
        name = part.replace("[saves only]", "").strip()
        if name.startswith("the native"):
            name = "Quarnel Render 3D"
        formats.append((name, saves_only))
    return formats


def has_item(items, name):
    # "Imagine" is "Imagine 2.0" in the menu, "VideoScape" "VideoScape Obj".
    return any(item.startswith(key(name)) for item in items)


class ReadmeFormats(unittest.TestCase):
    def test_every_format_read_and_written_has_its_menu_items(self):
        opens, saves = menu_items("&Open"), menu_items("&Save")
        formats = listed_formats()
        self.assertGreater(len(formats), 10, formats)
        for name, saves_only in formats:
            with self.subTest(name):
                self.assertTrue(has_item(saves, name), "no File > Save item for %s" % name)
                if not saves_only:
                    self.assertTrue(has_item(opens, name), "no File > Open item for %s" % name)


if __name__ == "__main__":
    unittest.main()
