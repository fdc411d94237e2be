// Vivid 2.0 scene files (".v"): the scene in the Vivid 2.0 input language,
// for an external renderer. Nothing is read back.
#pragma once

#include "plugins/support/plugsup.h"

// Writes the studio block from the global settings, the lights, and each
// object after the surface of its attribute: spheres, annuli as rings,
// triangles and parallelograms as polygons, superquadrics as the program's
// triangles. Vivid's z is up: a scene point (x, y, z) is written (x, z, y).
// The old file stays unless the new one is complete.
void SaveVIVID20Scene(const PluginHost* host, const PluginState* state, const char* path);
