// The Strata text form that this library writes. One record a line, lines
// ended by CR LF, words separated by one blank, numbers in the "C" locale
// with 17 significant digits (they read back as the same double); a
// coordinate triple is "x y z" in scene coordinates (y up). Lines, in order:
//
//   STRATA SCENE 1
//   camera from X Y Z at X Y Z tilt DEGREES size COLUMNS ROWS
//   background R G B                          colour 0..1
//   surface N "NAME" diffuse R G B ambient R G B transparency R G B
//       fuzz F mirror M refraction N texture CODE      (one line; N from 0)
//   light X Y Z color R G B spherical 0|1 falloff F radius R
//   sphere S X Y Z radius R
//   triangle S X Y Z X Y Z X Y Z              corners A, B, C
//   parallelogram S X Y Z X Y Z X Y Z         corners A, B, C; the fourth is B + C - A
//   annulus S X Y Z inner R1 outer R2 rotation RX RY RZ        radians, about x, then y, then z
//   superquadric S X Y Z exponents E0 E1 rotation RX RY RZ scale SX SY SZ
//   wave X Y Z crest C propagation P amplitude A damping D
//   end
//
// S is the number of a surface line, or -1 when the object names no
// attribute of the scene. Names keep printable characters; a double quote
// or any other character becomes "_". Surfaces come first, then the objects
// in scene order. A surface or object holding a value that is not a finite
// number is left out (and the objects of such a surface with it), and so
// is the camera or background line; so is an object on a point that the
// scene does not have.
#include "plugins/qnstrati/qnstrati.h"

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"

namespace {

struct Num {
    char text[40];
    explicit Num(double value) { FormatDouble(text, sizeof text, value); }
};

bool finiteAll(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!isfinite(values[i]))
            return false;
    return true;
}

void putNumbers(TextOut& out, const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        PutText(&out, " %s", Num(values[i]).text);
}

bool surfaceWritable(const AttributeRec* a)
{
    const double values[12] = {a->diffuse[0],      a->diffuse[1],      a->diffuse[2],      a->ambience[0],
                               a->ambience[1],     a->ambience[2],     a->transparency[0], a->transparency[1],
                               a->transparency[2], a->fuzz,            a->mirror,          a->refraction};
    return finiteAll(values, 12);
}

void putSurface(TextOut& out, const AttributeRec* a, int index)
{
    char name[ATTRIBUTE_NAME_SIZE] = {};
    for (int i = 0; i < ATTRIBUTE_NAME_SIZE - 1 && a->name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(a->name[i]);
        name[i] = c >= ' ' && c < 0x7F && c != '"' ? char(c) : '_';
    }
    PutText(&out, "surface %d \"%s\" diffuse", index, name);
    putNumbers(out, a->diffuse, 3);
    PutText(&out, " ambient");
    putNumbers(out, a->ambience, 3);
    PutText(&out, " transparency");
    putNumbers(out, a->transparency, 3);
    PutText(&out, " fuzz %s mirror %s refraction %s texture %d\r\n", Num(a->fuzz).text, Num(a->mirror).text,
            Num(a->refraction).text, int(a->texture));
}

struct Saver {
    const PluginState* state;
    int32_t lastPoint;
    int16_t lastAttribute;
    LeftOut leftOut;
};

// The coordinates of scene point `index`; false when the scene has none.
bool pointAt(const Saver& s, int32_t index, double* xyz)
{
    if (index < 0 || index > s.lastPoint || !s.state->points[index])
        return false;
    const PointRec* p = s.state->points[index];
    xyz[0] = p->x, xyz[1] = p->y, xyz[2] = p->z;
    return true;
}

// The surface number of an object: its attribute, or -1 when the scene has
// no such attribute; -2 when the attribute cannot be written.
int surfaceOf(const Saver& s, int16_t attribute)
{
    if (attribute < 0 || attribute > s.lastAttribute || !s.state->attributes[attribute])
        return -1;
    return surfaceWritable(s.state->attributes[attribute]) ? attribute : -2;
}

// One object's line into `out`; false when it did not go in (counted when a
// point is not in the scene, a value is not finite or its surface cannot be
// written).
bool putObject(TextOut& out, Saver& s, const ObjectRec* o)
{
    double v[16] = {};
    int count = 0;
    const char* format = nullptr;
    int surface = -1;
    bool inScene = false;
    const int16_t kind = o->header.kind;
    if (kind >= OBJ_SPHERE && kind <= OBJ_PARALLELOGRAM) {
        surface = surfaceOf(s, o->sphere.attribute);
        if (surface == -2) {
            ++s.leftOut.objects;
            return false;
        }
    }
    switch (kind) {
    case OBJ_SPHERE:
        inScene = pointAt(s, o->sphere.center, v);
        v[3] = o->sphere.radius, count = 4;
        format = "sphere %d %s %s %s radius %s\r\n";
        break;
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        inScene = pointAt(s, o->polygon.pointA, v) && pointAt(s, o->polygon.pointB, v + 3) &&
                  pointAt(s, o->polygon.pointC, v + 6);
        count = 9;
        format = kind == OBJ_POLYGON ? "triangle %d %s %s %s %s %s %s %s %s %s\r\n"
                                     : "parallelogram %d %s %s %s %s %s %s %s %s %s\r\n";
        break;
    case OBJ_ANNULUS: {
        const AnnulusRec& r = o->annulus;
        inScene = pointAt(s, r.center, v);
        v[3] = r.radius1, v[4] = r.radius2, v[5] = r.rotX, v[6] = r.rotY, v[7] = r.rotZ, count = 8;
        format = "annulus %d %s %s %s inner %s outer %s rotation %s %s %s\r\n";
        break;
    }
    case OBJ_SUPERQUADRIC: {
        const SuperQuadricRec& q = o->superq;
        inScene = pointAt(s, q.center, v);
        const double rest[8] = {q.eps0, q.eps1, q.rotX, q.rotY, q.rotZ, q.scaleX, q.scaleY, q.scaleZ};
        memcpy(v + 3, rest, sizeof rest);
        count = 11;
        format = "superquadric %d %s %s %s exponents %s %s rotation %s %s %s scale %s %s %s\r\n";
        break;
    }
    case OBJ_WAVESOURCE: {
        const WaveSourceRec& w = o->wave;
        inScene = pointAt(s, w.center, v);
        v[3] = w.crestDistance, v[4] = w.propagation, v[5] = w.amplitude, v[6] = w.damping, count = 7;
        break;
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = o->light;
        inScene = pointAt(s, l.center, v);
        v[3] = l.color[0], v[4] = l.color[1], v[5] = l.color[2], v[6] = l.fallOff, v[7] = l.radius, count = 8;
        break;
    }
    default:
        return false;
    }
    if (!inScene || !finiteAll(v, count)) {
        ++s.leftOut.objects;
        return false;
    }
    Num n[16] = {Num(v[0]), Num(v[1]), Num(v[2]), Num(v[3]), Num(v[4]), Num(v[5]), Num(v[6]), Num(v[7]),
                 Num(v[8]), Num(v[9]), Num(v[10]), Num(v[11]), Num(v[12]), Num(v[13]), Num(v[14]), Num(v[15])};
    if (kind == OBJ_WAVESOURCE) {
        PutText(&out, "wave %s %s %s crest %s propagation %s amplitude %s damping %s\r\n", n[0].text, n[1].text,
                n[2].text, n[3].text, n[4].text, n[5].text, n[6].text);
    } else if (kind == OBJ_LIGHTSOURCE) {
        PutText(&out, "light %s %s %s color %s %s %s spherical %d falloff %s radius %s\r\n", n[0].text, n[1].text,
                n[2].text, n[3].text, n[4].text, n[5].text, o->light.spherical ? 1 : 0, n[6].text, n[7].text);
    } else {
        PutText(&out, format, surface, n[0].text, n[1].text, n[2].text, n[3].text, n[4].text, n[5].text, n[6].text,
                n[7].text, n[8].text, n[9].text, n[10].text);
    }
    return true;
}

}  // namespace

void SaveSTRATAScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    PutText(out, "STRATA SCENE 1\r\n");

    Saver s = {state, *block.lastPoint, *block.lastAttribute, {}};
    const GlobalRec* g = state->globals;
    const double camera[9] = {g->fromX, g->fromY, g->fromZ, g->atX, g->atY, g->atZ, g->tilt, g->columns, g->rows};
    if (finiteAll(camera, 9))
        PutText(out, "camera from %s %s %s at %s %s %s tilt %s size %s %s\r\n", Num(camera[0]).text,
                Num(camera[1]).text, Num(camera[2]).text, Num(camera[3]).text, Num(camera[4]).text,
                Num(camera[5]).text, Num(camera[6]).text, Num(camera[7]).text, Num(camera[8]).text);
    else
        ++s.leftOut.settings;
    const double background[3] = {g->backgroundR / 255, g->backgroundG / 255, g->backgroundB / 255};
    if (finiteAll(background, 3)) {
        PutText(out, "background");
        putNumbers(*out, background, 3);
        PutText(out, "\r\n");
    } else {
        ++s.leftOut.settings;
    }

    for (int16_t i = 0; i <= s.lastAttribute; ++i) {
        if (state->attributes[i] && surfaceWritable(state->attributes[i]))
            putSurface(*out, state->attributes[i], i);
        else if (state->attributes[i])
            ++s.leftOut.attributes;
    }
    const int32_t lastObject = *block.lastObject;
    // A point has no line of its own: it goes out as a corner or a centre.
    CarriedPoints points;
    for (int32_t i = 0; i <= lastObject && !out->file->failed; ++i)
        if (state->objects[i] && putObject(*out, s, state->objects[i]))
            CarryPoints(&points, block, state->objects[i]);
    s.leftOut.points = PointsNotCarried(points, block);
    PutText(out, "end\r\n");
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, s.leftOut);
}
