// Sculptura object (".3do") and scene (".scn") files: meshes of at most
// 15,000 points and faces, one colour and name each; a scene adds the camera.
#pragma once

#include "plugins/support/plugsup.h"

// Adds the object, or every object of the scene, to the scene: points,
// triangles and an attribute named and coloured after the object.
void LoadSCULPTURAScene(const PluginHost* host, const PluginState* state, const char* path);
// Writes a scene file: the camera, the target and the triangles of each
// attribute as objects (several where one would pass the limits).
void SaveSCULPTURAScene(const PluginHost* host, const PluginState* state, const char* path);

constexpr uint16_t SCULPTURA_MAX_COUNT = 15000;
constexpr size_t SCULPTURA_NAME_LENGTH = 19;
constexpr size_t SCULPTURA_OBJECT_HEADER = 65;
constexpr size_t SCULPTURA_SCENE_HEADER = 46;
