// Wavefront object files (".obj"): "v" lines make points, "g" lines name
// groups, "f" and "fo" lines make faces (fans of triangles) of the group
// named last; each group becomes an attribute. The materials of the ".mtl"
// file beside it are listed first, one box each.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's points, groups and faces to the scene in memory.
void LoadWavefrontScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes a "v" line per point, then per attribute that faces use a "g" line
// and the "f" lines of its faces; parallelograms are written as four-corner
// faces whose fourth corner is a vertex of its own after the points. The
// old file stays unless the new one is complete.
void SaveWavefrontScene(const PluginHost* host, const PluginState* state, const char* path);

// The file beside an object file that lists its materials: the object file's
// path with the extension of its file name (if any) replaced by ".mtl".
// False when that does not fit in `size` bytes.
bool WavefrontMaterialPath(const char* path, char* out, size_t size);

// Source lines that the allocation report names.
constexpr int WAVEFRONT_LINE_ATTRIBUTE = 412;
constexpr int WAVEFRONT_LINE_POINT = 431;
constexpr int WAVEFRONT_LINE_FACE = 462;
constexpr int WAVEFRONT_LINE_BUFFER = 385;

// The longest line read, line end left out. A face of 50,000 corners written
// as "vertex/texture/normal" with seven-digit numbers fits; a longer line
// ends the load (or the material listing) with a box.
constexpr size_t WAVEFRONT_LINE_LIMIT = size_t(1) << 20;

// Group names are cut to this many characters.
constexpr size_t WAVEFRONT_NAME_LENGTH = 19;
// The size of the buffer that the material file's path is made in.
constexpr size_t WAVEFRONT_MATERIAL_PATH_SIZE = 256;
