// The scene as a renderer's writer sees it: each object as a shape that a
// scene language can hold (sphere, ring, triangles, light), with the values
// checked for being finite numbers. Annuli and superquadrics become the
// program's own triangles, taken from the decomposition that the main window
// offers.
#pragma once

#include <stdint.h>

#include <vector>

#include "plugins/support/plugsup.h"

struct Vec3 {
    double x, y, z;
};

enum RenderShapeKind { SHAPE_SPHERE, SHAPE_RING, SHAPE_TRIANGLES, SHAPE_LIGHT };

struct RenderShape {
    RenderShapeKind kind;
    // The surface: an attribute of the scene whose values are all finite, or
    // -1 when the object names none of the scene's (lights: always -1).
    int16_t attribute;
    Vec3 center;               // sphere, ring, light
    double radius;             // sphere; ring: the outer radius
    double innerRadius;        // ring
    Vec3 normal;               // ring: unit normal of its plane
    std::vector<Vec3> corners; // triangles: three corners each
    double color[3];           // light, 0..1
    bool spherical;            // light
};

// Which primitives go out as triangles.
enum : unsigned {
    RINGS_AS_TRIANGLES = 1,  // else an annulus is a SHAPE_RING
};

struct RenderScene {
    const PluginHost* host;
    const PluginState* state;
    unsigned options;
    DecompRequest parts;
    bool decomposed;
    int32_t nextPart;
    int32_t lastObject;
    long leftOut;  // the objects not written
};

// Takes the decomposition when the scene holds a primitive that needs it.
void StartRenderScene(RenderScene* scene, const PluginHost* host, const PluginState* state, unsigned options);
// The shape of object `index`. Objects are asked for in increasing order.
// False when the object is not written, which adds one to `leftOut`: a
// kind no renderer draws (a wave source), a value that is not finite, a
// point the scene does not have, or nothing to draw.
bool RenderShapeOf(RenderScene* scene, int32_t index, RenderShape* shape);
// Gives the decomposition back.
void EndRenderScene(RenderScene* scene);

// The camera of the global settings: where it stands, the unit direction of
// view, and the unit right and up vectors of the picture after the tilt
// (degrees, turning the picture clockwise). With the world's up along +y.
// False when a value is not finite, or the camera and target lie further
// apart than a double holds (the camera is then the default: at the origin
// looking along +z).
struct CameraFrame {
    Vec3 from, at, direction, right, up;
};
bool CameraOf(const GlobalRec* globals, CameraFrame* camera);
