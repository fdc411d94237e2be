// 3D WorkShop binary scenes (".3dw"): an object table, then chunks that
// carry each object's vertices and faces.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's objects to the scene: every vertex becomes a point, every
// face of a plain object a triangle.
void Load3DWSScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the points and triangles of the scene, a parallelogram as two
// triangles over its fourth corner, as plain objects of at most
// WS_MAX_OBJECT_VERTICES vertices each, and counts every other object in the
// one box after the save; the old file stays unless the new one is complete.
void Save3DWSScene(const PluginHost* host, const PluginState* state, const char* path);

// Vertex numbers in a face record are 16 bits wide.
constexpr int32_t WS_MAX_OBJECT_VERTICES = 65536;

// Source lines that the allocation reports name.
constexpr int WS_LINE_OBJECT_TABLE = 329;
constexpr int WS_LINE_VERTICES = 380;
constexpr int WS_LINE_FACES = 400;
constexpr int WS_LINE_POINT = 595;
constexpr int WS_LINE_TRIANGLE = 614;
