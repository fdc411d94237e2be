// Stand-ins for the camera view and the view setters until the views land.
#include "view/camera.h"
#include "view/projection.h"

uint8_t CameraSpace = 0;
void EnterCameraView() {}
void LeaveCameraView() {}
void SetFrontView()
{
    FrontView = 1;
    TopView = 0;
    SideView = 0;
    HorizontalAxis = 0;
    VerticalAxis = 1;
    DepthAxis = 2;
}
