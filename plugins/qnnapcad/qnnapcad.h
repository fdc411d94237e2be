// NAPCAD/3D models (".mdl"): a fixed header, then tagged records of which
// the polygons are taken, each with points of its own.
#pragma once

#include "plugins/support/plugsup.h"

// Adds every polygon of the file to the scene as new points and a fan of
// triangles.
void LoadMDLScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the triangles (a parallelogram as one four-corner polygon) as the
// reader takes them back. The program offers no Save in this format.
void SaveMDLScene(const PluginHost* host, const PluginState* state, const char* path);

constexpr size_t MDL_HEADER_BYTES = 10632;
constexpr size_t MDL_SECOND_HEADER_BYTES = 6065;
constexpr const char* MDL_SIGNATURE = "NAPCAD/3D by Napier Graphics";
constexpr const char* MDL_SECOND_SIGNATURE = "Computer Easy 3D Design Plus";
