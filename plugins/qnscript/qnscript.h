// Script scenes (".scr"): one command a line, selected by the first
// character of the line's first word, with its numbers after it.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the script's scene to the scene in memory. The first error in the
// script ends the reading and is shown once, with its line number.
void LoadScriptScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes the whole scene as a script that this reader reads back; the old
// file stays unless the new one is complete.
void SaveScriptScene(const PluginHost* host, const PluginState* state, const char* path);
