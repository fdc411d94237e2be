// The private settings file "qn3d.ini", read once at start: display colours,
// toolbar contents, the quick-save file name, segment counts and the
// capacities of the record tables. Nothing is written back. The settings
// live with their users (colours with the palette, toolbar contents with the
// toolbar tables, capacities and segment counts with the record store); this
// reader only sets them.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "view/palette.h"


constexpr int QUICKSAVE_NAME_SIZE = 256;
extern char QuickSaveFileName[QUICKSAVE_NAME_SIZE];

constexpr int INI_LINE_SIZE = 256;
constexpr int16_t MAX_SEGMENTS = 1024;

// Reads "qn3d.ini" from the working directory into the settings.
void ReadIniFile();
// The next line, trimmed, into a buffer of INI_LINE_SIZE characters: 1 when
// it is not empty, 0 for an empty line or the end of the file.
int16_t ReadIniLine(FILE* file, char* buffer);
// The index of a colour word (any case), or -1 when it names no colour.
ColorIndex ParseColorName(const char* word);
