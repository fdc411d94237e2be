// LightWave objects (FORM LWOB, ".lw"): points, polygons and surfaces.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's points, the triangles of its polygons and an attribute per
// surface to the scene.
void LoadLightWaveObject(const PluginHost* host, const PluginState* state, const char* path);
// Writes the scene's points, its triangles and one surface per attribute;
// a scene of more points than the format can number is refused.
void SaveLightWaveObject(const PluginHost* host, const PluginState* state, const char* path);

// Polygons number their vertices in 16 bits.
constexpr int32_t LW_MAX_POINTS = 65535;

// Source lines that the allocation reports name.
constexpr int LW_LINE_POINT = 212;
constexpr int LW_LINE_POLYGONS = 248;
constexpr int LW_LINE_TRIANGLE = 287;
constexpr int LW_LINE_ATTRIBUTE = 331;
constexpr int LW_LINE_SURFACE = 340;
