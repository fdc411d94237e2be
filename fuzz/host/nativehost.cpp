/*
 * Provides the plugin host for native fuzz runs: record-making callbacks go to the real store,
 * message boxes are kept in a list instead of shown, progress is dropped, and decomposition
 * answers with none. StartNativeScene must run before a load, and EndNativeScene frees both the
 * store and the box list. LimitNativeScene and FillNativeScene work on the store that
 * StartNativeScene has just built.
 */
#include "fuzz/host/nativehost.h"

#include "scene/util.h"

namespace {

std::vector<NativeBox> shown;

int32_t newPoint(void*) { return NewPoint(nullptr); }
// Kinds outside OBJ_KIND_MIN..OBJ_KIND_MAX are refused with -1 before NewObject sees them.
int32_t newObject(void*, int32_t kind) { return kind >= OBJ_KIND_MIN && kind <= OBJ_KIND_MAX ? NewObject(kind) : -1; }
int32_t newAttribute(void*) { return NewAttribute(); }
void progress(void*, void*, unsigned, const char*) {}
void message(void*, bool, const char* text, const char* caption, unsigned) { NativeHostBoxShown(caption, text); }

void decompose(void*, int16_t, DecompRequest* request)
{
    // Zero entries and no table: no primitive is ever broken into parts.
    request->count = 0;
    request->table = nullptr;
}

void freeDecomposition(void*, DecompRequest* request)
{
    request->count = 0;
    request->table = nullptr;
}

// Tells StartNativeScene whether a store already exists to be cleared.
bool started = false;

}  // namespace

PluginHost NativeHost()
{
    PluginHost host;
    host.context = nullptr;
    host.newPoint = newPoint;
    host.newObject = newObject;
    host.newAttribute = newAttribute;
    host.progress = progress;
    host.message = message;
    host.decompose = decompose;
    host.freeDecomposition = freeDecomposition;
    return host;
}

const std::vector<NativeBox>& NativeBoxes() { return shown; }
void ForgetBoxes() { shown.clear(); }

void NativeHostBoxShown(const char* caption, const char* text)
{
    shown.push_back({caption ? caption : "", text ? text : ""});
}

void StartNativeScene()
{
    MaxPoints = DEFAULT_MAX_POINTS;
    MaxObjects = DEFAULT_MAX_OBJECTS;
    MaxAttributes = DEFAULT_MAX_ATTRIBUTES;
    // ClearDatabase runs only after a store has been built once; InitDatabase then rebuilds it
    // with the default limits.
    if (started)
        ClearDatabase();
    started = true;
    InitDatabase(nullptr);
}

void EndNativeScene()
{
    ClearDatabase();
    // Swapping with an empty vector also frees the capacity, which clear would keep, so no
    // allocation stays live after the input.
    std::vector<NativeBox>().swap(shown);
}

void LimitNativeScene(int32_t points, int32_t objects, int16_t attributes)
{
    // The tables keep their size; only the allocators' bounds come down.
    MaxPoints = LastPoint + RESERVED_POINTS + 1 + points;
    MaxObjects = LastObject + RESERVED_OBJECTS + 1 + objects;
    MaxAttributes = int16_t(LastAttribute + 1 + attributes);
}

void FillNativeScene()
{
    for (int i = 0; i < 6; ++i) {
        const int32_t p = NewPoint(nullptr);
        PointTable[p]->x = 10.0 * i;
        PointTable[p]->y = -3.5 * i;
        PointTable[p]->z = 1.25;
    }
    const int16_t attribute = NewAttribute();
    snprintf(AttributeTable[attribute]->name, ATTRIBUTE_NAME_SIZE, "%s", "Existing");
    // One object of each kind from OBJ_KIND_MIN to OBJ_KIND_MAX; a kind without a case keeps
    // whatever NewObject set.
    for (int32_t kind = OBJ_KIND_MIN; kind <= OBJ_KIND_MAX; ++kind) {
        const int32_t o = NewObject(kind);
        ObjectRec* object = ObjectTable[o];
        switch (kind) {
        case OBJ_POLYGON:
            // These indices name points directly, and the attribute is the one made just above.
            object->polygon.pointA = 0, object->polygon.pointB = 1, object->polygon.pointC = 2;
            object->polygon.attribute = attribute;
            break;
        case OBJ_PARALLELOGRAM:
            object->parallelogram.pointA = 3, object->parallelogram.pointB = 4, object->parallelogram.pointC = 5;
            object->parallelogram.attribute = attribute;
            break;
        case OBJ_SPHERE:
            object->sphere.center = 0, object->sphere.radius = 2.0, object->sphere.attribute = attribute;
            break;
        case OBJ_ANNULUS:
            object->annulus.center = 1, object->annulus.radius1 = 1.0, object->annulus.radius2 = 3.0;
            break;
        case OBJ_SUPERQUADRIC:
            object->superq.center = 2, object->superq.eps0 = object->superq.eps1 = 1.0;
            object->superq.scaleX = object->superq.scaleY = object->superq.scaleZ = 1.0;
            break;
        case OBJ_WAVESOURCE:
            object->wave.center = 3, object->wave.crestDistance = 5.0;
            break;
        case OBJ_LIGHTSOURCE:
            object->light.center = 4, object->light.spherical = 1, object->light.radius = 1.0;
            break;
        }
    }
}
