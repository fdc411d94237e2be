// POVCAD scenes (".cad"): one primitive per line, a keyword and its
// whitespace-separated numbers; quoted names are plain tokens. Every line is
// checked against the keywords and their token counts, and spheres become
// scene objects.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's spheres to the scene in memory; the first line that is not
// a primitive ends the load with the syntax error box.
void LoadPOVCADScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes every sphere as an "SPH" line; the old file stays unless the new one
// is complete. Every other object, and every point that is no written
// sphere's centre, is counted in the one box after the save; a scene of
// which nothing can be written leaves the old file and says so.
void SavePOVCADScene(const PluginHost* host, const PluginState* state, const char* path);
