// Camera view as the file commands need it: leave camera space before a
// library sees the scene, enter it again afterwards.
#pragma once

#include <stdint.h>

#if __has_include("view/camera.h")
#include "view/camera.h"
#else
// MERGE: view/camera.h declares these; this block goes once it exists.
void EnterCameraView();
void LeaveCameraView();
extern uint8_t CameraSpace;
#endif
