// DBW V2.0 scene files (".inp"): the whole scene as text, which this library
// writes and reads back. The form is laid out at the top of qndbw20.cpp.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the file's attributes, points and objects to the scene and takes its
// global settings, image map and texture tables.
void LoadDBW20Scene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the whole scene; the old file stays unless the new one is complete.
void SaveDBW20Scene(const PluginHost* host, const PluginState* state, const char* path);
