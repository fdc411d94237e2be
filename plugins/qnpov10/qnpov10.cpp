#include "plugins/qnpov10/qnpov10.h"

#include "plugins/support/renderscene.h"
#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"

namespace {

// Numbers with every digit a double holds.
struct Num {
    char text[40];
    explicit Num(double value) { FormatDouble(text, sizeof text, value); }
};

void putVector(TextOut& out, const Vec3& v)
{
    PutText(&out, "<%s %s %s>", Num(v.x).text, Num(v.y).text, Num(v.z).text);
}

void putColor(TextOut& out, const double rgb[3])
{
    PutText(&out, "color red %s green %s blue %s", Num(rgb[0]).text, Num(rgb[1]).text, Num(rgb[2]).text);
}

// Three finite values whose sum may still pass a double.
double mean(const double v[3])
{
    const double sum = v[0] + v[1] + v[2];
    return isfinite(sum) ? sum / 3 : v[0] / 3 + v[1] / 3 + v[2] / 3;
}

// The attribute's name for a comment: printable characters only.
void putNameComment(TextOut& out, const AttributeRec* a)
{
    char name[ATTRIBUTE_NAME_SIZE] = {};
    for (int i = 0; i < ATTRIBUTE_NAME_SIZE - 1 && a->name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(a->name[i]);
        name[i] = c >= ' ' && c < 0x7F ? char(c) : '_';
    }
    PutText(&out, "  // %s\r\n", name);
}

// Colour from the diffuse colour, alpha from the transparency, one ambient
// and one reflection factor, and refraction with the attribute's index for
// surfaces one can see through.
void putTexture(TextOut& out, const AttributeRec* a, int index)
{
    PutText(&out, "#declare Surface%d = texture {", index);
    putNameComment(out, a);
    PutText(&out, "  ");
    putColor(out, a->diffuse);
    const double alpha = mean(a->transparency);
    PutText(&out, " alpha %s\r\n", Num(alpha).text);
    PutText(&out, "  ambient %s\r\n", Num(mean(a->ambience)).text);
    PutText(&out, "  reflection %s\r\n", Num(a->mirror).text);
    if (alpha > 0 && a->refraction > 0)
        PutText(&out, "  refraction 1 ior %s\r\n", Num(a->refraction).text);
    PutText(&out, "}\r\n");
}

// False, with nothing written, when the settings hold no camera that the
// file can carry.
bool putCamera(TextOut& out, const GlobalRec* g)
{
    CameraFrame camera;
    if (!CameraOf(g, &camera))
        return false;
    // The picture's width over its height; square when the size is unusable.
    double aspect = g->columns / g->rows;
    if (!isfinite(aspect) || aspect <= 0)
        aspect = 1;
    PutText(&out, "camera {\r\n  location ");
    putVector(out, camera.from);
    PutText(&out, "\r\n  direction ");
    putVector(out, camera.direction);
    PutText(&out, "\r\n  up ");
    putVector(out, camera.up);
    PutText(&out, "\r\n  right ");
    putVector(out, {camera.right.x * aspect, camera.right.y * aspect, camera.right.z * aspect});
    PutText(&out, "\r\n}\r\n\r\n");
    return true;
}

}  // namespace

void SavePOV10Scene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    PutText(out, "// Quarnel Render 3D scene in the POV-Ray 1.0 scene language\r\n\r\n");

    // A camera or background that the file cannot carry is left out (the
    // renderer's own then holds) and counted.
    long settingsLeftOut = 0;
    const GlobalRec* g = state->globals;
    if (!putCamera(*out, g))
        ++settingsLeftOut;
    const double background[3] = {g->backgroundR / 255, g->backgroundG / 255, g->backgroundB / 255};
    if (AllFinite(background[0], background[1], background[2])) {
        PutText(out, "background { ");
        putColor(*out, background);
        PutText(out, " }\r\n\r\n");
    } else {
        ++settingsLeftOut;
    }

    const int16_t lastAttribute = *block.lastAttribute;
    long attributesLeftOut = 0;
    for (int16_t i = 0; i <= lastAttribute; ++i) {
        if (state->attributes[i] && AttributeFinite(state->attributes[i]))
            putTexture(*out, state->attributes[i], i);
        else if (state->attributes[i])
            ++attributesLeftOut;
    }
    PutText(out, "\r\n");
    // An object naming no attribute of the scene wears attribute 0.
    const bool firstSurface = lastAttribute >= 0 && state->attributes[0] && AttributeFinite(state->attributes[0]);

    RenderScene scene;
    StartRenderScene(&scene, host, state, RINGS_AS_TRIANGLES);
    RenderShape shape;
    // A point goes out only as a corner or centre of a shape.
    CarriedPoints carried;
    for (int32_t i = 0; i <= scene.lastObject && !out->file->failed; ++i) {
        if (!RenderShapeOf(&scene, i, &shape))
            continue;
        CarryPoints(&carried, block, state->objects[i]);
        char texture[48] = "";
        if (shape.attribute >= 0 || firstSurface)
            snprintf(texture, sizeof texture, " texture { Surface%d }", shape.attribute >= 0 ? shape.attribute : 0);
        switch (shape.kind) {
        case SHAPE_LIGHT:
            PutText(out, "object { light_source { ");
            putVector(*out, shape.center);
            PutText(out, " ");
            putColor(*out, shape.color);
            PutText(out, " } }\r\n");
            break;
        case SHAPE_SPHERE:
            PutText(out, "object { sphere { ");
            putVector(*out, shape.center);
            PutText(out, " %s }%s }\r\n", Num(shape.radius).text, texture);
            break;
        case SHAPE_TRIANGLES:
        case SHAPE_RING:
            for (size_t k = 0; k + 2 < shape.corners.size(); k += 3) {
                PutText(out, "object { triangle { ");
                putVector(*out, shape.corners[k]);
                PutText(out, " ");
                putVector(*out, shape.corners[k + 1]);
                PutText(out, " ");
                putVector(*out, shape.corners[k + 2]);
                PutText(out, " }%s }\r\n", texture);
            }
            break;
        }
    }
    EndRenderScene(&scene);
    LeftOut leftOut;
    leftOut.objects = scene.leftOut;
    leftOut.points = PointsNotCarried(carried, block);
    leftOut.attributes = attributesLeftOut;
    leftOut.settings = settingsLeftOut;
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}
