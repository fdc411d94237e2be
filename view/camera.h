// Camera view: the whole database moved in place into the camera's space.
#pragma once

#include <stdint.h>

extern uint8_t CameraSpace;  // 1 while the records hold camera-space coordinates

void EnterCameraView();
void LeaveCameraView();
