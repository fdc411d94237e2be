#!/usr/bin/env python3
"""Writes a libFuzzer dictionary for one format from its reader's source: the
string literals that look like keywords or chunk ids (no blanks, no format
directives), one entry each. Review the result; add what the source builds
from parts (numbers, separators) by hand below the generated lines.

    fuzz/make_dict.py plugins/qnnff/qnnff.cpp > fuzz/dict/nff.dict
"""
import re
import sys

literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
character = re.compile(r"case '([^'\\])':")
chunk_id = re.compile(r"\bCHUNK_\w+ = 0x([0-9A-Fa-f]{4})\b")
# File modes, box captions and the like, which no file holds.
ignored = {"r", "rb", "w", "wb", "Error", "Warning", "INFO", "ERROR"}
seen = []
for path in sys.argv[1:]:
    text = open(path, encoding="latin-1").read()
    text = re.sub(r"//[^\n]*", "", text)
    for match in literal.finditer(text):
        value = match.group(1)
        if value.startswith(("plugins/", "qn")) or value in ignored or "%" in value or " " in value:
            continue
        if not 2 <= len(value) <= 24:
            continue
        if value not in seen:
            seen.append(value)
    for match in character.finditer(text):
        value = match.group(1).replace('"', '\\"')
        if value not in seen:
            seen.append(value)
    # Chunk ids as the file holds them, little-endian.
    for match in chunk_id.finditer(text):
        number = int(match.group(1), 16)
        entry = "\\x%02X\\x%02X" % (number & 0xFF, number >> 8)
        if entry not in seen:
            seen.append(entry)
# The dictionary knows only \\, \" and \xAB.
escapes = {"n": "\\x0A", "r": "\\x0D", "t": "\\x09", "0": "\\x00"}
for value in seen:
    value = re.sub(r"\\([nrt0])", lambda m: escapes[m.group(1)], value)
    print('"%s"' % value)
