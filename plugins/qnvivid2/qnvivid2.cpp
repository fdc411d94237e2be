/*
 * Writes the scene as Vivid 2.0 text: a studio block built from the global settings, then one
 * entry for each shape that the render walk yields, with lights first in their own blocks and
 * other shapes each preceded by a surface block whenever the surface in force changes.
 * StartRenderScene must come before the object loop and EndRenderScene after it, and the file is
 * opened by BeginTextSave and finished by EndTextSave. Settings, objects, points and attributes
 * that cannot be written are tallied along the way and reported only once the file has been
 * completed.
 */
#include "plugins/qnvivid2/qnvivid2.h"

#include "plugins/support/renderscene.h"
#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"

namespace {

// Degrees in one radian, 180/π.
constexpr double RADIANS_TO_DEGREES = 57.295779513082323;
// The resolution used when the stored picture size is out of range.
constexpr double DEFAULT_COLUMNS = 640, DEFAULT_ROWS = 480;
// A picture larger than this on a side is taken for a damaged setting.
constexpr double LARGEST_SIDE = 100000;

// The formatted text lives as long as the temporary Num, that is, until the end of the full
// expression, so Num(x).text can be passed straight to PutText.
struct Num {
    char text[40];
    explicit Num(double value) { FormatDouble(text, sizeof text, value); }
};

// Scene y is up, Vivid's z: the two trade places (which also turns our
// left-handed frame into Vivid's right-handed one).
void putPoint(TextOut& out, const Vec3& v)
{
    PutText(&out, "%s %s %s", Num(v.x).text, Num(v.z).text, Num(v.y).text);
}

void putRGB(TextOut& out, const double rgb[3])
{
    PutText(&out, "%s %s %s", Num(rgb[0]).text, Num(rgb[1]).text, Num(rgb[2]).text);
}

void putSurface(TextOut& out, const AttributeRec* a)
{
    // Zero-filled and copied at most one short of the size, so the name stays terminated. A byte
    // outside printable ASCII becomes '_' so that it cannot break the comment line.
    char name[ATTRIBUTE_NAME_SIZE] = {};
    for (int i = 0; i < ATTRIBUTE_NAME_SIZE - 1 && a->name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(a->name[i]);
        name[i] = c >= ' ' && c < 0x7F ? char(c) : '_';
    }
    PutText(&out, "\r\nsurface {  // %s\r\n    diffuse ", name);
    putRGB(out, a->diffuse);
    PutText(&out, "\r\n    ambient ");
    putRGB(out, a->ambience);
    // Vivid's specular takes a colour, so the single mirror value is repeated on all three
    // channels.
    const double mirror[3] = {a->mirror, a->mirror, a->mirror};
    PutText(&out, "\r\n    specular ");
    putRGB(out, mirror);
    PutText(&out, "\r\n    transparent ");
    putRGB(out, a->transparency);
    // An index of refraction is written only when it is positive.
    if (a->refraction > 0)
        PutText(&out, "\r\n    ior %s", Num(a->refraction).text);
    PutText(&out, "\r\n    fuzz %s\r\n}\r\n", Num(a->fuzz).text);
}

// Answers how many settings were left out: a camera or a background that
// the file cannot carry is not written, so the renderer's own holds.
long putStudio(TextOut& out, const GlobalRec* g)
{
    long leftOut = 0;
    CameraFrame camera;
    const bool cameraCarried = CameraOf(g, &camera);
    // A NaN fails every comparison, so it also falls back to the default. A width of 0.5, for
    // example, floors to 0 and gives 640 by 480.
    double columns = floor(g->columns), rows = floor(g->rows);
    if (!(columns >= 1 && columns <= LARGEST_SIDE && rows >= 1 && rows <= LARGEST_SIDE))
        columns = DEFAULT_COLUMNS, rows = DEFAULT_ROWS;
    // For 640 by 480 this is 1.333, and the angle below comes to 2·atan(0.667) ≈ 67.4 degrees.
    const double aspect = columns / rows;
    PutText(&out, "studio {\r\n");
    if (cameraCarried) {
        PutText(&out, "    from ");
        putPoint(out, camera.from);
        PutText(&out, "\r\n    at ");
        putPoint(out, camera.at);
        PutText(&out, "\r\n    up ");
        putPoint(out, camera.up);
        PutText(&out, "\r\n");
    } else {
        ++leftOut;
    }
    // The view that a picture one unit high at one unit's distance shows.
    PutText(&out, "    angle %s\r\n", Num(2 * atan(aspect / 2) * RADIANS_TO_DEGREES).text);
    PutText(&out, "    resolution %.0f %.0f\r\n    aspect %s\r\n", columns, rows, Num(aspect).text);
    // The stored channels run from 0 to 255 and Vivid's from 0 to 1, so 255 becomes 1.
    const double background[3] = {g->backgroundR / 255, g->backgroundG / 255, g->backgroundB / 255};
    if (AllFinite(background[0], background[1], background[2])) {
        PutText(&out, "    background ");
        putRGB(out, background);
        PutText(&out, "\r\n");
    } else {
        ++leftOut;
    }
    PutText(&out, "}\r\n");
    return leftOut;
}

}  // namespace

void SaveVIVID20Scene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    TextOut* out = BeginTextSave(host, path);
    // If the save cannot begin, nothing is written and nothing is reported.
    if (!out)
        return;
    PutText(out, "// Quarnel Render 3D scene in the Vivid 2.0 input language\r\n\r\n");
    const long settingsLeftOut = putStudio(*out, state->globals);

    const int16_t lastAttribute = *block.lastAttribute;
    // An object naming no attribute of the scene wears attribute 0.
    const int fallback = lastAttribute >= 0 && state->attributes[0] && AttributeFinite(state->attributes[0]) ? 0 : -1;
    // Starting at -1 makes the first object that has a surface write that surface.
    int current = -1;  // the surface in force

    RenderScene scene;
    StartRenderScene(&scene, host, state, 0);
    RenderShape shape;
    // A point goes out only as a corner or centre of a shape.
    CarriedPoints carried;
    // The loop stops early once a write to the file has failed.
    for (int32_t i = 0; i <= scene.lastObject && !out->file->failed; ++i) {
        if (!RenderShapeOf(&scene, i, &shape))
            continue;
        // The points are counted before the kind check, so a light's point counts as carried too.
        CarryPoints(&carried, block, state->objects[i]);
        if (shape.kind == SHAPE_LIGHT) {
            PutText(out, "\r\nlight {\r\n    type point\r\n    center ");
            putPoint(*out, shape.center);
            PutText(out, "\r\n    color ");
            putRGB(*out, shape.color);
            PutText(out, "\r\n}\r\n");
            continue;
        }
        const int surface = shape.attribute >= 0 ? shape.attribute : fallback;
        // Consecutive objects that share an attribute share a single surface block.
        if (surface >= 0 && surface != current) {
            putSurface(*out, state->attributes[surface]);
            current = surface;
        }
        switch (shape.kind) {
        case SHAPE_SPHERE:
            PutText(out, "sphere { center ");
            putPoint(*out, shape.center);
            PutText(out, " radius %s }\r\n", Num(shape.radius).text);
            break;
        case SHAPE_RING:
            PutText(out, "ring { center ");
            putPoint(*out, shape.center);
            PutText(out, " normal ");
            putPoint(*out, shape.normal);
            PutText(out, " min_radius %s max_radius %s }\r\n", Num(shape.innerRadius).text, Num(shape.radius).text);
            break;
        case SHAPE_TRIANGLES:
            // Corners are taken three at a time, so a trailing one or two are dropped.
            for (size_t k = 0; k + 2 < shape.corners.size(); k += 3) {
                PutText(out, "polygon { points 3");
                for (size_t c = k; c < k + 3; ++c) {
                    PutText(out, " vertex ");
                    putPoint(*out, shape.corners[c]);
                }
                PutText(out, " }\r\n");
            }
            break;
        case SHAPE_LIGHT:
            break;
        }
    }
    EndRenderScene(&scene);
    LeftOut leftOut;
    leftOut.objects = scene.leftOut;
    leftOut.points = PointsNotCarried(carried, block);
    leftOut.settings = settingsLeftOut;
    // Its objects wear the first surface instead.
    for (int16_t i = 0; i <= lastAttribute; ++i)
        leftOut.attributes += state->attributes[i] && !AttributeFinite(state->attributes[i]) ? 1 : 0;
    // The left-out report appears only after the new file is complete.
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}
