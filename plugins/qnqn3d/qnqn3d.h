// The native scene file (".qnd"): a "FORM" header, then the chunks "TXTR",
// "ATTS", "GLBL", "PNTS" and "FACE" holding the scene as it lies in memory.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's scene to the scene in memory.
void LoadQN3DScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the whole scene; the old file stays unless the new one is complete.
void SaveQN3DScene(const PluginHost* host, const PluginState* state, const char* path);

// Source lines that the allocation report names.
constexpr int QN3D_LINE_ATTRIBUTE = 306;
constexpr int QN3D_LINE_POINT = 407;
constexpr int QN3D_LINE_FACE = 504;
