// VideoScape GEO files (".geo"): the line "3DG1", a point count, the points,
// then polygons (a vertex count, 0-based vertex numbers, a colour) until a
// negative colour or the end of the file. Polygons become fans of triangles
// with attribute 0.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's points and triangles to the scene in memory.
void LoadVS3DScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes "3DG1", the points and one polygon per triangle; a parallelogram is
// one four-vertex polygon whose fourth corner is a point of its own after the
// scene's points. The old file stays unless the new one is complete.
void SaveVS3DScene(const PluginHost* host, const PluginState* state, const char* path);

// Source lines that the allocation report names.
constexpr int VS3D_LINE_POINT = 176;
constexpr int VS3D_LINE_FACE = 231;
constexpr int VS3D_LINE_BUFFER = 120;

// The colour number of every polygon written.
constexpr int VS3D_WRITTEN_COLOUR = 1;
