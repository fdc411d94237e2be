// DXF drawings (".dxf"): text in pairs of lines, a group code and its value.
// The reader keeps three kinds of geometry, all as triangles of attribute 0:
// 3DFACE entities, polygon-mesh POLYLINEs and polyface-mesh POLYLINEs. The
// writer puts every triangle and parallelogram out as a 3DFACE.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's faces and mesh vertices to the scene; a file that ends
// before its end-of-file marker keeps what came before and says so.
void LoadDXFScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes an ENTITIES section of 3DFACEs on layer 0 and the end-of-file
// line; the old file stays unless the new one is complete. Every other
// object, and every point that no face written uses, is counted in the one
// box after the save.
void SaveDXFScene(const PluginHost* host, const PluginState* state, const char* path);

// Source lines that the allocation reports name.
constexpr int DXF_LINE_FACE_POINT = 412;
constexpr int DXF_LINE_FACE = 437;
constexpr int DXF_LINE_MESH_POINT = 528;
constexpr int DXF_LINE_MESH_FACE = 561;
constexpr int DXF_LINE_POLYFACE_POINT = 604;
constexpr int DXF_LINE_POLYFACE_FACE = 633;
constexpr int DXF_LINE_VERTEX_TABLE = 689;

// Lines are read whole; this many characters of each are kept.
constexpr size_t DXF_LINE_KEPT = 255;
