// RAW triangle files (".raw"): whitespace-separated tokens; a token that
// starts with a letter begins an attribute name line, nine numbers make one
// triangle (x1 y1 z1 x2 y2 z2 x3 y3 z3) of the attribute named last.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's triangles (and attributes) to the scene in memory.
void LoadRAWScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes a name line per attribute, each followed by that attribute's
// triangles, parallelograms as two triangles; the old file stays unless the
// new one is complete. Every other object, and every point that no triangle
// written uses, is counted in the one box after the save.
void SaveRAWScene(const PluginHost* host, const PluginState* state, const char* path);

// Source lines that the allocation report names.
constexpr int RAW_LINE_ATTRIBUTE = 253;
constexpr int RAW_LINE_POINT[3] = {282, 305, 328};
constexpr int RAW_LINE_FACE = 352;

// Attribute names are cut to this many characters.
constexpr size_t RAW_NAME_LENGTH = 19;
