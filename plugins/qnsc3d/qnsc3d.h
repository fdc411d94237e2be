// Sculpt 3D/4D scenes (".sce"): vertices, triangles, lamps, the observer and
// a few settings in an IFF form.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's vertices, triangles and lamps to the scene and takes its
// observer and settings.
void LoadSC3DScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the points, triangles (parallelograms as two), light sources, the
// observer and the settings that the reader takes back.
void SaveSC3DScene(const PluginHost* host, const PluginState* state, const char* path);

// The fixed parts of the settings and observer chunks.
constexpr uint32_t SC3D_SETTINGS_BYTES = 107;
constexpr uint32_t SC3D_OBSERVER_BYTES = 152;
