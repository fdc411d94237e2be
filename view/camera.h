// The camera view: the whole database moved in place into the space of the
// camera looking at its target, and back. Also the plane rotations that the
// transforms share.
#pragma once

#include <stdint.h>

#include "view/projection.h"

struct PointRec;
union ObjectRec;

extern uint8_t CameraSpace;     // 1 while the database is in camera space
extern uint8_t CameraFlipped;   // x and z were negated on entry
extern double CameraOrigin[3];  // camera position subtracted on entry
extern double CameraYaw;        // radians, about y
extern double CameraPitch;      // radians, about x
extern double CameraRoll;       // radians, about z: the tilt taken on entry
extern double CameraTargetDepth;

struct SavedOrthoState {
    uint8_t perspectiveView, frontView, sideView, topView;
    int16_t horizontalAxis, verticalAxis, depthAxis;
    double viewScale, viewOffsetV, viewOffsetD, viewOffsetH;
};
extern SavedOrthoState SavedOrtho;

// Degrees typed by the user become radians by this factor.
constexpr double DEGREES_TO_RADIANS = 0.01745329277777778;

void EnterCameraView();
void LeaveCameraView();

// Runs `work` on the points in scene coordinates: leaves the camera view
// first and enters it again after with the same ViewScale (when entering is
// refused, the camera now on the target, the orthographic view keeps its
// own). True when the camera view was left and entered again.
template <typename Work> bool InSceneSpace(Work&& work)
{
    const bool left = CameraSpace != 0;
    const double keptScale = ViewScale;
    if (left)
        LeaveCameraView();
    work();
    if (left) {
        EnterCameraView();
        if (CameraSpace)
            ViewScale = keptScale;
    }
    return left;
}

// Rotates every point -3..LastPoint, or one point, by `angle` in the plane
// (a, b) of two axis numbers.
void RotateAllPoints(double angle, int16_t a, int16_t b);
void RotatePointInPlane(PointRec* p, double angle, int16_t a, int16_t b);
// Composes rotations about x, then y, then z onto the orientation triple of
// an annulus or superquadric.
void RotateOrientation(ObjectRec* o, double ax, double ay, double az);
