// MERGE: stands in for view/camera.cpp until that module exists; the build
// leaves this file out as soon as it does. Only what the file commands rely
// on: camera space is an invertible move of every point, the view scale of
// the orthographic view comes back on leaving, and entering refuses when the
// camera sits on the target.
#include <windows.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/camerawrap.h"
#include "shell/mainwnd.h"
#include "view/projection.h"

uint8_t CameraSpace = 0;

namespace {
double origin[3];
double orthoScale;

void moveAll(double sign)
{
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i) {
        PointRec* point = PointTable[i];
        point->x += sign * origin[0];
        point->y += sign * origin[1];
        point->z += sign * origin[2];
    }
}
}  // namespace

void EnterCameraView()
{
    if (CameraSpace)
        return;
    const PointRec* camera = PointTable[PT_CAMERA];
    const PointRec* target = PointTable[PT_TARGET];
    if (camera->x == target->x && camera->y == target->y && camera->z == target->z) {
        AppMessageBox(MainWindow, "The Camara and Target are at the same location!", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    orthoScale = ViewScale;
    ViewScale = 0.5;
    origin[0] = camera->x;
    origin[1] = camera->y;
    origin[2] = camera->z;
    moveAll(-1.0);
    CameraSpace = 1;
}

void LeaveCameraView()
{
    if (!CameraSpace)
        return;
    moveAll(1.0);
    ViewScale = orthoScale;
    CameraSpace = 0;
}
