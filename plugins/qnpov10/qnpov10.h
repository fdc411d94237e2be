// POV 1.0 scene files (".pov"): the scene in the POV-Ray 1.0 scene language,
// for an external renderer. Nothing is read back.
#pragma once

#include "plugins/support/plugsup.h"

// Writes the camera, the background, a texture per attribute, the lights,
// spheres and triangles (parallelograms, annuli and superquadrics as the
// program's triangles); the old file stays unless the new one is complete.
void SavePOV10Scene(const PluginHost* host, const PluginState* state, const char* path);
