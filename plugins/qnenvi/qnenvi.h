// Envisage scenes (".sce"): vertices and triangles in an IFF form.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's vertices (active) and triangles (current attribute) to the
// scene.
void LoadENVISAGEScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the points and the triangles (parallelograms as two).
void SaveENVISAGEScene(const PluginHost* host, const PluginState* state, const char* path);

