// TART scene files (".inp"): the reader is a character-driven interpreter
// of one-letter commands followed by numbers; the writer puts the scene out
// in TART's keyword forms.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's objects, lights, surfaces and textures to the scene,
// sharing points and attributes that are exactly equal.
void LoadTARTScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the whole scene; the old file stays unless the new one is complete.
void SaveTARTScene(const PluginHost* host, const PluginState* state, const char* path);

// Source lines that the allocation report names.
constexpr int TART_LINE_POINT = 212;
constexpr int TART_LINE_OBJECT = 248;
constexpr int TART_LINE_ATTRIBUTE = 301;
