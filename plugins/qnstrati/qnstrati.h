// Strata scene files: a text form of the whole scene for a renderer, laid
// out at the top of qnstrati.cpp. Nothing is read back.
#pragma once

#include "plugins/support/plugsup.h"

// The old file stays unless the new one is complete.
void SaveSTRATAScene(const PluginHost* host, const PluginState* state, const char* path);
