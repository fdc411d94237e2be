// Imagine objects (FORM TDDD, ".iob", ".obj"): object descriptions with
// points, edges, faces and a surface colour.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's points and faces to the scene; each named object gives an
// attribute that its faces take.
void LoadImagineObject(const PluginHost* host, const PluginState* state, const char* path);
// Writes the scene's points and triangles as object descriptions of at most
// IM_MAX_DESC_POINTS points and IM_MAX_DESC_FACES faces each.
void SaveImagineObject(const PluginHost* host, const PluginState* state, const char* path);

// Counts are 16 bits wide; every face is written with three edges of its own.
constexpr int32_t IM_MAX_DESC_POINTS = 65535;
constexpr int32_t IM_MAX_DESC_FACES = 65535 / 3;

// Descriptions nested deeper than this are taken for damage.
constexpr int IM_MAX_DEPTH = 64;

// Source lines that the allocation reports name.
constexpr int IM_LINE_ATTRIBUTE = 168;
constexpr int IM_LINE_POINT = 197;
constexpr int IM_LINE_EDGES = 221;
constexpr int IM_LINE_TRIANGLE = 262;
