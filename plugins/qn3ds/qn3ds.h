// 3D Studio mesh files (".3ds"): a tree of chunks, each a 16-bit id and a
// 32-bit length that counts its 6-byte header. Triangle meshes become points
// and triangles, materials become attributes, and faces take their material
// by name.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's meshes and materials to the scene.
void Load3DSScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the scene's triangles and parallelograms as triangle meshes of at
// most STUDIO_MAX_OBJECT_POINTS points and faces each, with one material per
// attribute that they use; the old file stays unless the new one is complete.
// Every other object, and every point that no face written uses, is counted
// in the one box after the save.
void Save3DSScene(const PluginHost* host, const PluginState* state, const char* path);

// Point and face numbers of a mesh are 16 bits wide.
constexpr int32_t STUDIO_MAX_OBJECT_POINTS = 65535;
constexpr int32_t STUDIO_MAX_OBJECT_FACES = 65535;
// Names kept: an object's and a material's.
constexpr size_t STUDIO_OBJECT_NAME_LENGTH = 10;
constexpr size_t STUDIO_MATERIAL_NAME_LENGTH = 16;

// Source lines that the allocation reports and the unknown-chunk box name.
constexpr int STUDIO_LINE_UNKNOWN = 214;
constexpr int STUDIO_LINE_OBJECT_ATTRIBUTE = 367;
constexpr int STUDIO_LINE_POINT = 452;
constexpr int STUDIO_LINE_FACE = 498;
constexpr int STUDIO_LINE_MATERIAL_ATTRIBUTE = 641;
