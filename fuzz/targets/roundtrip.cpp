// One writer under fuzz: a fuzzed input is loaded, saved, loaded into a fresh
// scene and saved again. The two files must be equal, the reloaded scene must
// pass the integrity check, and when the first save left nothing out the two
// scenes must agree within the format's precision (QN_PRECISION, relative).
#include QN_FORMAT_HEADER

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz/host/nativehost.h"
#include "fuzz/targets/fuzzfile.h"
#include "scene/util.h"
#include "tests/support/integrity.h"

namespace {

// An object as the writers see it: its kind, its attribute, the coordinates
// of the points it stands on and its own numbers. Point numbering is left
// out: a format may share or split points.
struct ObjectView {
    int16_t kind;
    int16_t attribute;
    double colour[3];  // the attribute's diffuse colour
    std::vector<double> values;
};

struct SceneView {
    int32_t points;
    int32_t attributes;
    std::vector<double> attributeColours;  // every attribute's diffuse colour, in order
    std::vector<ObjectView> objects;
};

void addPoint(std::vector<double>& values, int32_t index)
{
    const PointRec* p = PointTable[index];
    values.insert(values.end(), {p->x, p->y, p->z});
}

SceneView viewScene()
{
    SceneView view;
    view.points = LastPoint + 1;
    view.attributes = LastAttribute + 1;
    for (int32_t i = 0; i <= LastAttribute; ++i)
        if (AttributeTable[i])
            view.attributeColours.insert(view.attributeColours.end(), AttributeTable[i]->diffuse,
                                         AttributeTable[i]->diffuse + 3);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        ObjectView object = {o->header.kind, -1, {0, 0, 0}, {}};
        std::vector<double>& v = object.values;
        switch (o->header.kind) {
        case OBJ_SPHERE:
            object.attribute = o->sphere.attribute;
            addPoint(v, o->sphere.center);
            v.push_back(double(o->sphere.radius));  // a copy: the field is packed
            break;
        case OBJ_POLYGON:
            object.attribute = o->polygon.attribute;
            for (int32_t p : {int32_t(o->polygon.pointA), int32_t(o->polygon.pointB), int32_t(o->polygon.pointC)})
                addPoint(v, p);
            break;
        case OBJ_PARALLELOGRAM:
            object.attribute = o->parallelogram.attribute;
            for (int32_t p : {int32_t(o->parallelogram.pointA), int32_t(o->parallelogram.pointB),
                              int32_t(o->parallelogram.pointC)})
                addPoint(v, p);
            break;
        case OBJ_ANNULUS: {
            const AnnulusRec& a = o->annulus;
            object.attribute = a.attribute;
            addPoint(v, a.center);
            v.insert(v.end(), {a.radius1, a.radius2, a.rotX, a.rotY, a.rotZ});
            break;
        }
        case OBJ_SUPERQUADRIC: {
            const SuperQuadricRec& s = o->superq;
            object.attribute = s.attribute;
            addPoint(v, s.center);
            v.insert(v.end(), {s.eps0, s.eps1, s.rotX, s.rotY, s.rotZ, s.scaleX, s.scaleY, s.scaleZ});
            break;
        }
        case OBJ_WAVESOURCE: {
            const WaveSourceRec& w = o->wave;
            addPoint(v, w.center);
            v.insert(v.end(), {w.crestDistance, w.propagation, w.amplitude, w.damping});
            break;
        }
        case OBJ_LIGHTSOURCE: {
            const LightSourceRec& l = o->light;
            addPoint(v, l.center);
            double color[3];
            memcpy(color, l.color, sizeof color);
            v.insert(v.end(), {color[0], color[1], color[2], l.fallOff, l.radius, double(l.spherical)});
            break;
        }
        }
        if (object.attribute >= 0 && object.attribute <= LastAttribute)
            memcpy(object.colour, AttributeTable[object.attribute]->diffuse, sizeof object.colour);
        view.objects.push_back(object);
    }
    return view;
}

bool close(double a, double b)
{
    const double scale = fmax(1.0, fmax(fabs(a), fabs(b)));
    return fabs(a - b) <= QN_PRECISION * scale;
}

[[noreturn]] void differ(const char* what, long index, long field)
{
    fprintf(stderr, "==qnfuzz== round trip changed the scene: %s (object %ld, field %ld)\n", what, index, field);
    abort();
}

// A writer may put the objects of one kind ahead of the others (NFF writes
// its lights first), so the scenes are compared kind by kind, each kind's
// objects in their order.
std::vector<ObjectView> byKind(const std::vector<ObjectView>& objects)
{
    std::vector<ObjectView> sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ObjectView& a, const ObjectView& b) { return a.kind < b.kind; });
    return sorted;
}

void compareScenes(const SceneView& firstScene, const SceneView& secondScene)
{
    const std::vector<ObjectView> firstObjects = byKind(firstScene.objects);
    const std::vector<ObjectView> secondObjects = byKind(secondScene.objects);
    if (firstObjects.size() != secondObjects.size())
        differ("object count", long(firstObjects.size()), long(secondObjects.size()));
    for (size_t i = 0; i < firstObjects.size(); ++i) {
        const ObjectView& a = firstObjects[i];
        const ObjectView& b = secondObjects[i];
        if (a.kind != b.kind)
            differ("kind", long(i), 0);
        // A format that makes an attribute for each surface it meets, in the
        // order it meets them, numbers them anew; then the surfaces must
        // still agree. Numbers are compared only where the tables are alike.
        if (firstScene.attributeColours == secondScene.attributeColours && a.attribute != b.attribute)
            differ("attribute", long(i), 0);
        for (int k = 0; k < 3; ++k)
            if (!close(a.colour[k], b.colour[k]))
                differ("attribute colour", long(i), k);
        for (size_t k = 0; k < a.values.size(); ++k)
            if (!close(a.values[k], b.values[k]))
                differ("value", long(i), long(k));
    }
}

void load(const std::string& path, const char* stage)
{
    StartNativeScene();
    PluginState state;
    TakePluginBlock(&state, &HostBlock, QN_CACHING);
    const PluginHost host = NativeHost();
    QN_LOAD(&host, &state, path.c_str());
    const std::string fault = qntest::SceneIntegrityFault();
    if (!fault.empty())
        IntegrityFailed(stage, fault);
}

void save(const std::string& path)
{
    remove(path.c_str());
    PluginState state;
    TakePluginBlock(&state, &HostBlock, QN_CACHING);
    const PluginHost host = NativeHost();
    QN_SAVE(&host, &state, path.c_str());
}

void roundTrip(const uint8_t* data, size_t size)
{
    static const std::string input = ScratchPath("input." QN_EXTENSION);
    // One name for both saves: a format that names its files inside
    // (a material library, say) writes the same names twice.
    static const std::string saved = ScratchPath("saved." QN_EXTENSION);
    WriteScratch(input, data, size);

    load(input, "fuzzed input");
    const SceneView first = viewScene();
    ForgetBoxes();
    save(saved);
    const bool leftOut = !NativeBoxes().empty();
    std::string firstFile;
    if (!ReadScratch(saved, &firstFile))
        return;  // nothing to save, and said so

    load(saved, "first save");
    const SceneView second = viewScene();
    save(saved);
    std::string secondFile;
    if (!ReadScratch(saved, &secondFile) || secondFile != firstFile) {
        size_t at = 0;
        while (at < firstFile.size() && at < secondFile.size() && firstFile[at] == secondFile[at])
            ++at;
        fprintf(stderr, "==qnfuzz== the second save differs from the first at byte %zu (sizes %zu, %zu)\n", at,
                firstFile.size(), secondFile.size());
        abort();
    }
    if (!leftOut)
        compareScenes(first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    roundTrip(data, size);
    EndNativeScene();
    return 0;
}
