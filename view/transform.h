// Geometric operations on the active points and on the primitives whose
// centre point is active: scaling, rotation and the start and steps of a
// move.
#pragma once

#include <stdint.h>
#include <windows.h>

// Set by the transform dialogs: degrees about x, y, z; factors per axis;
// 1 to work about the 3D cursor instead of the default fixed point.
extern double RotatorAngles[3];
extern double ScalerFactors[3];
extern uint8_t AboutCursor;

// The move handle's position when a move starts and at the last mouse step.
extern double MoveStartPos[3];
extern double MoveLastPos[3];

// Scales the active points by ScalerFactors about the cursor or about the
// centre of their bounding box, and the sizes of the primitives centred on
// an active point with them.
void ScaleActive();
// Turns the active points about the origin (or the cursor) by RotatorAngles,
// about x, then y, then z, and the orientation of the annuli and
// superquadrics centred on an active point with them.
void RotateActive();
// Makes the cursor the move handle (SavedPoint keeps the current point) and
// marks exactly the objects that use an active point. False, with
// CurrentPoint put back, when no point is active.
// Marks active exactly the objects that use an active point: the ones a
// move or a twist of the active points takes along.
void MarkObjectsOfActivePoints();
bool BeginMove(HDC hdc);
// Moves every active point by delta and reprojects it.
void TranslateActivePoints(const double delta[3]);
// Marks exactly the objects that use CurrentPoint.
void MarkObjectsUsingCurrentPoint();
// Whether one of the object's point references is `point`.
bool ObjectUsesPoint(long object, long point);
