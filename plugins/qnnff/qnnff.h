// NFF scenes (".nff"): whitespace-separated keywords, each followed by its
// numbers: the viewpoint, background, lights, fills, spheres, polygons,
// polygon patches, cones and cylinders.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's scene to the scene in memory; the first problem ends the
// load with one box, and what was made before it stays.
void LoadNFFScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes what NFF can hold of the scene; the old file stays unless the new
// one is complete.
void SaveNFFScene(const PluginHost* host, const PluginState* state, const char* path);
