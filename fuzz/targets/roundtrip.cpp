// One writer under fuzz: a fuzzed input is loaded, saved, loaded into a fresh
// scene and saved again. The two files must be equal, the reloaded scene must
// pass the integrity check, and the scenes must agree within the format's
// precision (QN_PRECISION, relative). A format that carries every object
// (QN_FACES_ONLY 0) is compared whole when the first save left nothing out.
// A format that carries only faces is compared on its faces whatever the box
// said: every triangle and parallelogram of the first scene comes back as
// triangles on the same corners in the same winding, with its attribute's
// name (QN_NAMES_BACK) and diffuse colour (within QN_COLOUR_PRECISION, when
// not 0); points that no face uses do not come back, and any other object
// must be counted in the box.
#include QN_FORMAT_HEADER

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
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

// ---------------------------------------------------------------- faces only

// A triangle as a faces-only format carries it: its corners' coordinates,
// turned so that the least corner comes first (the winding stays), and its
// attribute's name and diffuse colour.
struct FaceView {
    double corners[9];
    std::string name;
    double colour[3];
};

void addFace(std::vector<FaceView>& faces, const double* a, const double* b, const double* c, int16_t attribute)
{
    const double* corner[3] = {a, b, c};
    int first = 0;
    for (int k = 1; k < 3; ++k)
        if (std::lexicographical_compare(corner[k], corner[k] + 3, corner[first], corner[first] + 3))
            first = k;
    FaceView face = {};
    for (int k = 0; k < 3; ++k)
        memcpy(face.corners + 3 * k, corner[(first + k) % 3], 3 * sizeof(double));
    if (attribute >= 0 && attribute <= LastAttribute && AttributeTable[attribute]) {
        const AttributeRec* a = AttributeTable[attribute];
        face.name.assign(a->name, strnlen(a->name, sizeof a->name));
        memcpy(face.colour, a->diffuse, sizeof face.colour);
    }
    faces.push_back(face);
}

// The scene's faces in a fixed order (a writer may group and reorder them);
// `others` counts the objects that are no faces.
std::vector<FaceView> viewFaces(long* others)
{
    std::vector<FaceView> faces;
    *others = 0;
    auto xyz = [](int32_t index, double* out) {
        const PointRec* p = PointTable[index];
        out[0] = p->x, out[1] = p->y, out[2] = p->z;
    };
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        if (o->header.kind != OBJ_POLYGON && o->header.kind != OBJ_PARALLELOGRAM) {
            ++*others;
            continue;
        }
        const PolygonRec& f = o->polygon;  // a parallelogram has the same layout
        double a[3], b[3], c[3];
        xyz(f.pointA, a), xyz(f.pointB, b), xyz(f.pointC, c);
        if (o->header.kind == OBJ_POLYGON) {
            addFace(faces, a, b, c, f.attribute);
            continue;
        }
        // A, B, the corner opposite A, C: either diagonal may split it.
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = b[k] + c[k] - a[k];
        addFace(faces, a, b, d, f.attribute);
        addFace(faces, a, d, c, f.attribute);
    }
    // By corners only: names and colours are matched among the faces on the
    // same corners, which a writer may order as it likes.
    std::stable_sort(faces.begin(), faces.end(), [](const FaceView& x, const FaceView& y) {
        return std::lexicographical_compare(x.corners, x.corners + 9, y.corners, y.corners + 9);
    });
    return faces;
}

// Whether the format brings a face's attribute name back: never, always, or
// only a printable name (a text format may write a name that is empty or
// holds control characters in a form of its own).
bool nameComesBack(const std::string& name)
{
    if (QN_NAMES_BACK != 2)
        return QN_NAMES_BACK == 1;
    if (name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            return false;
    return true;
}

// A text format that names groups by attribute writes a name that an
// earlier group of the file already has with "~" and the attribute's number
// behind as much of it as fits, so that the attributes do not merge.
bool distinguished(const std::string& name, const std::string& written)
{
    const size_t mark = written.find('~');
    return QN_NAMES_BACK == 2 && mark != std::string::npos && mark > 0 && name.compare(0, mark, written, 0, mark) == 0;
}

// The same attribute as far as the format carries it.
bool sameAttribute(const FaceView& a, const FaceView& b)
{
    if (nameComesBack(a.name) && a.name != b.name && !distinguished(a.name, b.name))
        return false;
    if (QN_COLOUR_PRECISION > 0)
        for (int k = 0; k < 3; ++k)
            if (!(fabs(a.colour[k] - b.colour[k]) <= QN_COLOUR_PRECISION))
                return false;
    return true;
}

void compareFaces(const std::vector<FaceView>& first, const std::vector<FaceView>& second)
{
    if (first.size() != second.size())
        differ("face count", long(first.size()), long(second.size()));
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 0; k < 9; ++k)
            if (!close(first[i].corners[k], second[i].corners[k]))
                differ("corner", long(i), k);
    // Each run of faces on the same corners: every face of the first scene
    // finds one of its own attribute in the second.
    for (size_t start = 0, end; start < first.size(); start = end) {
        end = start + 1;
        while (end < first.size() && std::equal(first[start].corners, first[start].corners + 9, first[end].corners))
            ++end;
        std::vector<bool> taken(end - start, false);
        for (size_t i = start; i < end; ++i) {
            size_t k = 0;
            while (k < taken.size() && (taken[k] || !sameAttribute(first[i], second[start + k])))
                ++k;
            if (k == taken.size())
                differ("attribute name or colour", long(i), 0);
            taken[k] = true;
        }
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
    long others = 0;
    const std::vector<FaceView> firstFaces = QN_FACES_ONLY ? viewFaces(&others) : std::vector<FaceView>();
    ForgetBoxes();
    save(saved);
    const bool leftOut = !NativeBoxes().empty();
    if (others > 0 && !leftOut)
        differ("objects that are no faces left out without a word", others, 0);
    std::string firstFile;
    if (!ReadScratch(saved, &firstFile))
        return;  // nothing to save, and said so

    load(saved, "first save");
    const SceneView second = viewScene();
    if (QN_FACES_ONLY)
        compareFaces(firstFaces, viewFaces(&others));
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
    if (!QN_FACES_ONLY && !leftOut)
        compareScenes(first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    roundTrip(data, size);
    EndNativeScene();
    return 0;
}
