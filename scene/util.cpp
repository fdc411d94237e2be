/*
 * Keeps the scene's points, objects and attributes in three tables of record pointers, along with
 * the global settings, the texture tables and the HostBlock of pointers into all of them. Point
 * and object records are cut from 1 MiB zeroed blocks and recycled through per-size free lists;
 * attribute records are allocated one by one. The point and object tables are shifted so that
 * their reserved records (the cursor, target and camera points, and the camera marker) sit at
 * negative indices. InitDatabase builds the store on its first call and resets it on later calls.
 * ClearDatabase drops the user's records, and FreeDatabase returns everything to the state before
 * the first InitDatabase.
 */
#include "scene/util.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "view/projection.h"
#include "view/toolstate.h"

// Bytes of each object kind's record, indexed by kind; they size the pool slot and are what
// MemoryUsed counts.
const int16_t ObjectKindSize[8] = {0, 18, 18, 50, 74, 18, 40, 49};

PointRec** PointTable = nullptr;
ObjectRec** ObjectTable = nullptr;
AttributeRec** AttributeTable = nullptr;
// Before the first InitDatabase the counters stand so that the ordinary
// allocators make the reserved records.
int32_t LastPoint = -4;
int32_t LastObject = -2;
int16_t LastAttribute = -1;
int32_t MaxPoints = DEFAULT_MAX_POINTS;
int32_t MaxObjects = DEFAULT_MAX_OBJECTS;
int16_t MaxAttributes = DEFAULT_MAX_ATTRIBUTES;
// Nominal bytes: kind and record sizes, not the rounded slots actually carved.
int32_t MemoryUsed = 0;

int16_t CurrentAttribute = 0;
PointRec* CursorPoint = nullptr;

SphereRec* CurrentSphere = nullptr;
PolygonRec* CurrentPolygon = nullptr;
AnnulusRec* CurrentAnnulus = nullptr;
SuperQuadricRec* CurrentSuperQuadric = nullptr;
ParallelogramRec* CurrentParallelogram = nullptr;
WaveSourceRec* CurrentWaveSource = nullptr;
LightSourceRec* CurrentLightSource = nullptr;
// Filled only by LoadObjectPointRefs, and cleared at the start of each call.
PackedI32* ObjectPointRefs[3] = {nullptr, nullptr, nullptr};

GlobalRec* GlobalSettings = nullptr;
ImageMapRec ImageMap;
MarbleRec* MarbleTable = nullptr;
WoodRec* WoodTable = nullptr;
CheckeredRec* CheckeredTable = nullptr;
SmoothBlendRec* SmoothBlendTable = nullptr;
SnowRec* SnowTable = nullptr;
PebbleRec* PebbleTable = nullptr;
FractalRec* FractalTable = nullptr;
int16_t MarbleSlot = 0, WoodSlot = 0, CheckeredSlot = 0, SmoothBlendSlot = 0, SnowSlot = 0,
        PebbleSlot = 0, FractalSlot = 0;

int16_t SpareSegments = 20, RingSegments = 20, SphereSegments = 12, SuperQSegments = 16;

char* FileNameBuffer = nullptr;
char* TitleBuffer = nullptr;
HWND StatusPopup = nullptr;

// Filled by fillHostBlock at the end of each InitDatabase and zeroed by FreeDatabase.
PluginBlock HostBlock;

namespace {

// What the tables were allocated as; PointTable and ObjectTable are shifted.
PointRec** pointTableBase = nullptr;
// Freed through these, never through ObjectTable, which points RESERVED_OBJECTS entries further
// in.
ObjectRec** objectTableBase = nullptr;

// Source line numbers the out-of-memory report names for each table.
constexpr int LINE_POINT_TABLE = 234;
constexpr int LINE_OBJECT_TABLE = 255;
constexpr int LINE_ATTRIBUTE_TABLE = 272;
constexpr int LINE_FAN_TRIANGULATE = 2969;

// Guards every ObjectKindSize lookup against a kind outside the table.
bool validKind(int32_t kind) { return kind >= OBJ_KIND_MIN && kind <= OBJ_KIND_MAX; }

// Points and objects are carved from large zeroed blocks instead of taking a
// heap block each: a load of a million triangles makes four million records,
// and a heap block per record costs more time and memory than the record
// itself. A freed record goes on the free list of its slot size and is the
// next record of that size made; the blocks go back to the system only with
// the whole store. An object's slot starts with its size: its kind may have
// been changed since it was made.
constexpr size_t SLOT_ALIGN = 8;
// An object of 74 bytes plus its 8-byte size prefix is 82, which rounds up to 88.
constexpr size_t LARGEST_SLOT = 88;  // the largest object kind with its size, rounded up
constexpr size_t POOL_BLOCK_SIZE = size_t(1) << 20;

struct FreeSlot {
    FreeSlot* next;
};
struct PoolBlock {
    PoolBlock* next;
    double body[1];  // the slots start here, aligned for any field
};

PoolBlock* poolBlocks = nullptr;
char* poolCarve = nullptr;  // the unused end of the newest block
size_t poolLeft = 0;
// One list per slot size, indexed by size / 8: entries 1 to 11 are used, entry 0 never is.
FreeSlot* freeSlots[LARGEST_SLOT / SLOT_ALIGN + 1];

// Rounds up to a multiple of 8: 26 becomes 32, 57 becomes 64.
size_t slotSize(size_t size) { return (size + SLOT_ALIGN - 1) / SLOT_ALIGN * SLOT_ALIGN; }

// The sanitizer build gives every record an allocation of its own, an
// object the size of the union it is read through, so that the sanitizers
// see each record's bounds; the program carves them from shared blocks.
#ifdef QN_SEPARATE_RECORDS
constexpr bool SEPARATE_RECORDS = true;
#else
constexpr bool SEPARATE_RECORDS = false;
#endif

// Returns zeroed memory of at least `size` bytes, or null. Slots larger than LARGEST_SLOT, and
// every record in the sanitizer build, go straight to calloc.
void* newRecord(size_t size)
{
    if (AllocRefused())
        return nullptr;
    const size_t slot = slotSize(size);
    if (SEPARATE_RECORDS || slot > LARGEST_SLOT)
        return calloc(1, size);
    // A reference, so popping the head below updates the list itself.
    FreeSlot*& reuse = freeSlots[slot / SLOT_ALIGN];
    if (reuse) {
        void* record = reuse;
        reuse = reuse->next;
        // The slot still holds its free-list link and the old record's bytes; callers expect
        // zeroed memory, as from calloc.
        memset(record, 0, slot);
        return record;
    }
    // Whatever is left at the end of the current block is abandoned when the slot does not fit
    // there.
    if (poolLeft < slot) {
        // calloc: the system gives a block this large as fresh zeroed pages.
        PoolBlock* block = static_cast<PoolBlock*>(calloc(1, POOL_BLOCK_SIZE));
        if (!block)
            return nullptr;
        block->next = poolBlocks;
        poolBlocks = block;
        poolCarve = reinterpret_cast<char*>(block->body);
        poolLeft = POOL_BLOCK_SIZE - offsetof(PoolBlock, body);
    }
    void* record = poolCarve;
    poolCarve += slot;
    poolLeft -= slot;
    return record;
}

// `size` must be the one given to newRecord, so the same test picks free() or the same free list.
void freeRecord(void* record, size_t size)
{
    const size_t slot = slotSize(size);
    if (SEPARATE_RECORDS || slot > LARGEST_SLOT) {
        free(record);
        return;
    }
    FreeSlot* freed = static_cast<FreeSlot*>(record);
    freed->next = freeSlots[slot / SLOT_ALIGN];
    freeSlots[slot / SLOT_ALIGN] = freed;
}

void* newPointRecord() { return newRecord(POINT_RECORD_SIZE); }
void freePointRecord(void* record) { freeRecord(record, POINT_RECORD_SIZE); }

void* newObjectRecord(int32_t kind)
{
    // The extra 8 bytes hold the slot's size ahead of the record. The sanitizer build sizes it for
    // the whole ObjectRec union, so reading any member stays in bounds.
    const size_t size = SLOT_ALIGN + (SEPARATE_RECORDS ? sizeof(ObjectRec) : static_cast<size_t>(ObjectKindSize[kind]));
    uint64_t* slot = static_cast<uint64_t*>(newRecord(size));
    if (!slot)
        return nullptr;
    slot[0] = size;
    // The record starts right after the prefix, keeping the 8-byte alignment of the slot.
    return slot + 1;
}

void freeObjectRecord(void* record)
{
    uint64_t* slot = static_cast<uint64_t*>(record) - 1;
    // The size comes from the prefix rather than the kind, so a record whose kind changed goes
    // back to the list it came from.
    freeRecord(slot, size_t(slot[0]));
}

// Only once no record is left.
void releaseRecordBlocks()
{
    // Each free-list entry lies inside a block, so the lists are emptied once the blocks are gone.
    while (poolBlocks) {
        PoolBlock* next = poolBlocks->next;
        free(poolBlocks);
        poolBlocks = next;
    }
    poolCarve = nullptr;
    poolLeft = 0;
    memset(freeSlots, 0, sizeof freeSlots);
}

int16_t reportOutOfMemory(HWND hwnd, int line)
{
    char text[64];
    snprintf(text, sizeof text, "Out of memory! File: %s Line: %d", "util", line);
    AppMessageBox(hwnd, text, "ERROR", MB_OK | MB_ICONINFORMATION);
    return -1;
}

// Allocates only when `table` is null, so later InitDatabase calls keep the existing tables; true
// when the table exists afterwards.
template <typename T>
bool allocTable(T*& table, size_t count)
{
    if (!table)
        table = static_cast<T*>(AllocZeroed(count * sizeof(T)));
    return table != nullptr;
}

void nameAttribute(int16_t index, const char* name)
{
    // snprintf truncates a name that is too long and always ends it with a terminator.
    AttributeRec* attribute = AttributeTable[index];
    snprintf(attribute->name, sizeof attribute->name, "%s", name);
}

// Attribute 0 exists in every scene; the rest of the program relies on it.
bool makeFirstAttribute()
{
    // Succeeds only when the table was empty, so the new record is index 0.
    if (NewAttribute() != 0)
        return false;
    nameAttribute(0, "QuarnelAtt0");
    return true;
}

void fillHostBlock()
{
    HostBlock.lastPoint = &LastPoint;
    HostBlock.lastObject = &LastObject;
    HostBlock.lastAttribute = &LastAttribute;
    // The table pointers are copied by value, so this must run again whenever the tables are
    // rebuilt; InitDatabase does it last.
    HostBlock.points = PointTable;
    HostBlock.objects = ObjectTable;
    HostBlock.attributes = AttributeTable;
    HostBlock.currentAttribute = &CurrentAttribute;
    HostBlock.spareSegments = &SpareSegments;
    HostBlock.ringSegments = &RingSegments;
    HostBlock.sphereSegments = &SphereSegments;
    HostBlock.superQSegments = &SuperQSegments;
    HostBlock.statusPopup = &StatusPopup;
    HostBlock.globals = GlobalSettings;
    HostBlock.imageMap = &ImageMap;
    HostBlock.marble = &MarbleTable;
    HostBlock.wood = &WoodTable;
    HostBlock.checkered = &CheckeredTable;
    HostBlock.smoothBlend = &SmoothBlendTable;
    HostBlock.snow = &SnowTable;
    HostBlock.pebble = &PebbleTable;
    HostBlock.fractal = &FractalTable;
    HostBlock.marbleSlot = &MarbleSlot;
    HostBlock.woodSlot = &WoodSlot;
    HostBlock.checkeredSlot = &CheckeredSlot;
    HostBlock.smoothBlendSlot = &SmoothBlendSlot;
    HostBlock.snowSlot = &SnowSlot;
    HostBlock.pebbleSlot = &PebbleSlot;
    HostBlock.fractalSlot = &FractalSlot;
}

// The first-call part: everything that is allocated once for the process.
int16_t buildStore(HWND hwnd)
{
    // A failure here reports the point table's number.
    if (!allocTable(FileNameBuffer, TEXT_BUFFER_SIZE) || !allocTable(TitleBuffer, TEXT_BUFFER_SIZE) ||
        !allocTable(GlobalSettings, 1) || !allocTable(MarbleTable, TEXTURE_SLOTS) ||
        !allocTable(WoodTable, TEXTURE_SLOTS) || !allocTable(CheckeredTable, TEXTURE_SLOTS) ||
        !allocTable(SmoothBlendTable, TEXTURE_SLOTS) || !allocTable(SnowTable, TEXTURE_SLOTS) ||
        !allocTable(PebbleTable, TEXTURE_SLOTS) || !allocTable(FractalTable, TEXTURE_SLOTS))
        return reportOutOfMemory(hwnd, LINE_POINT_TABLE);

    if (!pointTableBase) {
        if (!allocTable(pointTableBase, static_cast<size_t>(MaxPoints)))
            return reportOutOfMemory(hwnd, LINE_POINT_TABLE);
        // PointTable must be set before NewPoint runs, because NewPoint refuses while it is null.
        PointTable = pointTableBase + RESERVED_POINTS;
        // The last reserved point is index -1, which is also the allocator's
        // failure value: look at the slots instead.
        for (int32_t i = PT_CURSOR; i <= PT_CAMERA; ++i) {
            // From LastPoint = -4 the three calls fill -3, -2 and -1.
            NewPoint(hwnd);
            if (!PointTable[i])
                return reportOutOfMemory(hwnd, LINE_POINT_TABLE);
        }
    }

    if (!objectTableBase) {
        if (!allocTable(objectTableBase, static_cast<size_t>(MaxObjects)))
            return reportOutOfMemory(hwnd, LINE_OBJECT_TABLE);
        // Index -2 stays empty; NewObject from LastObject = -2 fills -1.
        ObjectTable = objectTableBase + RESERVED_OBJECTS;
        NewObject(OBJ_SPHERE);
        if (!ObjectTable[CAMERA_MARKER])
            return reportOutOfMemory(hwnd, LINE_OBJECT_TABLE);
        // The camera marker is a sphere of radius 5 centred on the camera point.
        CurrentSphere = &ObjectTable[CAMERA_MARKER]->sphere;
        CurrentSphere->kind = OBJ_SPHERE;
        CurrentSphere->center = PT_CAMERA;
        CurrentSphere->radius = 5.0;
    }

    if (!AttributeTable) {
        if (!allocTable(AttributeTable, static_cast<size_t>(MaxAttributes)))
            return reportOutOfMemory(hwnd, LINE_ATTRIBUTE_TABLE);
        if (!makeFirstAttribute())
            return reportOutOfMemory(hwnd, LINE_ATTRIBUTE_TABLE);
    }
    // File New frees attribute 0 and makes it again; when that failed the
    // scene must not go on without it.
    if (LastAttribute < 0 && !makeFirstAttribute())
        return reportOutOfMemory(hwnd, LINE_ATTRIBUTE_TABLE);
    return 0;
}

}  // namespace

// Refuses when LastPoint has reached MaxPoints - 4. With MaxPoints = 80000 the highest index is
// 79996, which is entry 79999 of the unshifted table. The window handle is unused.
int32_t NewPoint(HWND)
{
    if (!PointTable || LastPoint >= MaxPoints - 4)
        return -1;
    void* record = newPointRecord();
    if (!record)
        return -1;
    PointTable[LastPoint + 1] = static_cast<PointRec*>(record);
    ++LastPoint;
    MemoryUsed += POINT_RECORD_SIZE;
    return LastPoint;
}

int32_t NewObject(int32_t kind)
{
    // Highest index MaxObjects - 3, the last entry of the unshifted table.
    if (!ObjectTable || !validKind(kind) || LastObject >= MaxObjects - 3)
        return -1;
    void* record = newObjectRecord(kind);
    if (!record)
        return -1;
    ObjectRec* object = static_cast<ObjectRec*>(record);
    // The kind goes into the header here; the pool record is already zeroed.
    object->header.kind = static_cast<int16_t>(kind);
    ObjectTable[LastObject + 1] = object;
    ++LastObject;
    MemoryUsed += ObjectKindSize[kind];
    return LastObject;
}

// Attribute records are allocated one by one and are released with free() in FreeAttribute.
int16_t NewAttribute()
{
    if (!AttributeTable || LastAttribute >= MaxAttributes - 1)
        return -1;
    void* record = AllocZeroed(ATTRIBUTE_RECORD_SIZE);
    if (!record)
        return -1;
    AttributeTable[LastAttribute + 1] = static_cast<AttributeRec*>(record);
    ++LastAttribute;
    MemoryUsed += ATTRIBUTE_RECORD_SIZE;
    // Each new attribute becomes the current one, given to faces made afterwards.
    CurrentAttribute = LastAttribute;
    return LastAttribute;
}

void FreePoint(int32_t index)
{
    // Reserved points are accepted, so FreeDatabase can free them through here.
    if (!PointTable || index < PT_CURSOR || index > MaxPoints - 4 || !PointTable[index])
        return;
    freePointRecord(PointTable[index]);
    PointTable[index] = nullptr;
    MemoryUsed -= POINT_RECORD_SIZE;
    // Lowered even when a higher index is still in use; closing the gap is the caller's work.
    --LastPoint;
}

void FreeObject(int32_t index)
{
    if (!ObjectTable || index < CAMERA_MARKER || index > MaxObjects - 3 || !ObjectTable[index])
        return;
    const int16_t kind = ObjectTable[index]->header.kind;
    // MemoryUsed is lowered by the current kind's size; a record with an invalid kind leaves it
    // unchanged.
    if (validKind(kind))
        MemoryUsed -= ObjectKindSize[kind];
    freeObjectRecord(ObjectTable[index]);
    ObjectTable[index] = nullptr;
    --LastObject;
}

void FreeAttribute(int16_t index)
{
    if (!AttributeTable || index < 0 || index >= MaxAttributes || !AttributeTable[index])
        return;
    free(AttributeTable[index]);
    AttributeTable[index] = nullptr;
    MemoryUsed -= ATTRIBUTE_RECORD_SIZE;
    --LastAttribute;
}

int16_t InitDatabase(HWND hwnd)
{
    if (buildStore(hwnd) != 0)
        return -1;

    // Runs on every call, so the cursor, target and camera return to the origin even when the
    // store already existed.
    for (int32_t i = PT_CURSOR; i <= PT_CAMERA; ++i) {
        PointTable[i]->x = 0.0;
        PointTable[i]->y = 0.0;
        PointTable[i]->z = 0.0;
    }
    CursorPoint = PointTable[PT_CURSOR];

    CurrentAttribute = 0;
    PointMode = 1;
    ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
    HorizontalAxis = 0;
    VerticalAxis = 1;
    DepthAxis = 2;
    ViewScale = DEFAULT_VIEW_SCALE;
    PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
    FrontView = 1;
    CurrentPoint = -1;
    CurrentObject = -1;
    SavedPoint = -1;
    HighlightObject = -1;

    // Zeroed first, then the size defaults set: 640 columns by 480 rows at 8 bpp.
    memset(GlobalSettings, 0, sizeof *GlobalSettings);
    GlobalSettings->imageTo = 479;
    GlobalSettings->rows = 480;
    GlobalSettings->columns = 640;
    GlobalSettings->bpp = 8;

    ImageMap.name[0] = '\0';

    memset(MarbleTable, 0, TEXTURE_SLOTS * sizeof *MarbleTable);
    memset(WoodTable, 0, TEXTURE_SLOTS * sizeof *WoodTable);
    memset(CheckeredTable, 0, TEXTURE_SLOTS * sizeof *CheckeredTable);
    memset(SmoothBlendTable, 0, TEXTURE_SLOTS * sizeof *SmoothBlendTable);
    memset(SnowTable, 0, TEXTURE_SLOTS * sizeof *SnowTable);
    memset(PebbleTable, 0, TEXTURE_SLOTS * sizeof *PebbleTable);
    memset(FractalTable, 0, TEXTURE_SLOTS * sizeof *FractalTable);

    // The view tables are built before HostBlock is filled, after the store and settings are
    // ready.
    BuildViewTables(hwnd);
    fillHostBlock();
    return 0;
}

void ClearDatabase()
{
    // The bound is copied first because each FreePoint lowers LastPoint. Negative indices are
    // left, so the reserved points and camera marker survive.
    for (int32_t i = 0, last = LastPoint; i <= last; ++i)
        FreePoint(i);
    for (int32_t i = 0, last = LastObject; i <= last; ++i)
        FreeObject(i);
    for (int16_t i = 0, last = LastAttribute; i <= last; ++i)
        FreeAttribute(i);
    LastPoint = -1;
    LastObject = -1;
    LastAttribute = -1;
    // Its result is ignored; when it fails, LastAttribute stays -1, and the next buildStore
    // remakes attribute 0 or reports.
    makeFirstAttribute();
}

void FreeDatabase()
{
    if (PointTable) {
        for (int32_t i = 0, last = LastPoint; i <= last; ++i)
            FreePoint(i);
        // The reserved points are freed while PointTable is still set; FreePoint does nothing once
        // it is null.
        FreePoint(PT_TARGET);
        FreePoint(PT_CAMERA);
        FreePoint(PT_CURSOR);
    }
    free(pointTableBase);
    pointTableBase = nullptr;
    PointTable = nullptr;
    CursorPoint = nullptr;

    if (ObjectTable) {
        for (int32_t i = 0, last = LastObject; i <= last; ++i)
            FreeObject(i);
        FreeObject(CAMERA_MARKER);
    }
    free(objectTableBase);
    objectTableBase = nullptr;
    ObjectTable = nullptr;
    // Every point and object has gone back to the lists by now, so the blocks can go.
    releaseRecordBlocks();

    if (AttributeTable)
        for (int16_t i = 0, last = LastAttribute; i <= last; ++i)
            FreeAttribute(i);
    free(AttributeTable);
    AttributeTable = nullptr;

    free(TitleBuffer);
    TitleBuffer = nullptr;
    free(FileNameBuffer);
    FileNameBuffer = nullptr;
    free(GlobalSettings);
    GlobalSettings = nullptr;
    free(MarbleTable);
    MarbleTable = nullptr;
    free(WoodTable);
    WoodTable = nullptr;
    free(CheckeredTable);
    CheckeredTable = nullptr;
    free(SmoothBlendTable);
    SmoothBlendTable = nullptr;
    free(SnowTable);
    SnowTable = nullptr;
    free(PebbleTable);
    PebbleTable = nullptr;
    free(FractalTable);
    FractalTable = nullptr;

    // The pre-first-call values, so the next InitDatabase's allocators make the reserved records
    // again. With every table null, a second call only frees nulls.
    LastPoint = -4;
    LastObject = -2;
    LastAttribute = -1;
    MemoryUsed = 0;
    CurrentAttribute = 0;
    CurrentSphere = nullptr;
    CurrentPolygon = nullptr;
    CurrentAnnulus = nullptr;
    CurrentSuperQuadric = nullptr;
    CurrentParallelogram = nullptr;
    CurrentWaveSource = nullptr;
    CurrentLightSource = nullptr;
    ObjectPointRefs[0] = ObjectPointRefs[1] = ObjectPointRefs[2] = nullptr;
    HostBlock = PluginBlock{};
}

// Passing PT_CURSOR as `lowest` admits the reserved points; passing 0 admits only user points.
PointRec* PointInRange(int32_t index, int32_t lowest)
{
    if (!PointTable || index < lowest || index > LastPoint)
        return nullptr;
    return PointTable[index];
}

bool LoadObjectPointRefs(int32_t object)
{
    // Cleared before any check, so every false return leaves the three null.
    ObjectPointRefs[0] = ObjectPointRefs[1] = ObjectPointRefs[2] = nullptr;
    if (!ObjectTable || object < CAMERA_MARKER || object > LastObject || !ObjectTable[object])
        return false;
    ObjectRec* record = ObjectTable[object];
    PackedI32* a = nullptr;
    PackedI32* b = nullptr;
    PackedI32* c = nullptr;
    switch (record->header.kind) {
    case OBJ_SPHERE:
        CurrentSphere = &record->sphere;
        // One-point kinds give the centre field three times, so callers can always handle three
        // refs.
        a = b = c = &record->sphere.center;
        break;
    case OBJ_POLYGON:
        CurrentPolygon = &record->polygon;
        a = &record->polygon.pointA;
        b = &record->polygon.pointB;
        c = &record->polygon.pointC;
        break;
    case OBJ_ANNULUS:
        CurrentAnnulus = &record->annulus;
        a = b = c = &record->annulus.center;
        break;
    case OBJ_SUPERQUADRIC:
        CurrentSuperQuadric = &record->superq;
        a = b = c = &record->superq.center;
        break;
    case OBJ_PARALLELOGRAM:
        CurrentParallelogram = &record->parallelogram;
        a = &record->parallelogram.pointA;
        b = &record->parallelogram.pointB;
        c = &record->parallelogram.pointC;
        break;
    case OBJ_WAVESOURCE:
        CurrentWaveSource = &record->wave;
        a = b = c = &record->wave.center;
        break;
    case OBJ_LIGHTSOURCE:
        CurrentLightSource = &record->light;
        a = b = c = &record->light.center;
        break;
    default:
        return false;
    }
    ObjectPointRefs[0] = a;
    ObjectPointRefs[1] = b;
    ObjectPointRefs[2] = c;
    return true;
}

// Makes count - 2 triangles, none when count is below 3. For count 5 they are (p0,p1,p2),
// (p0,p2,p3) and (p0,p3,p4).
int16_t FanTriangulate(int32_t count, const int32_t* points)
{
    for (int32_t i = 2; i < count; ++i) {
        const int32_t index = NewObject(OBJ_POLYGON);
        // Faces made before the failure stay in the table.
        if (index == -1) {
            ShowAllocError("util", LINE_FAN_TRIANGULATE);
            return -1;
        }
        CurrentPolygon = &ObjectTable[index]->polygon;
        CurrentPolygon->pointA = points[0];
        CurrentPolygon->pointB = points[i - 1];
        CurrentPolygon->pointC = points[i];
        CurrentPolygon->attribute = CurrentAttribute;
        CurrentPolygon->kind = OBJ_POLYGON;
        // In Point Mode the corner points are marked active and the face inactive; otherwise the
        // face is marked active.
        if (PointMode) {
            PointTable[points[0]]->active = 1;
            PointTable[points[i - 1]]->active = 1;
            PointTable[points[i]]->active = 1;
            CurrentPolygon->active = 0;
        } else {
            CurrentPolygon->active = 1;
        }
    }
    return 0;
}

void NormalizeAttributeNames()
{
    for (int16_t i = 0; i <= LastAttribute; ++i) {
        AttributeRec* attribute = AttributeTable[i];
        if (!attribute)
            continue;
        // A name written by a plug-in may fill all twenty bytes.
        const size_t length = strnlen(attribute->name, ATTRIBUTE_NAME_SIZE - 1);
        attribute->name[length] = '\0';
        if (length == 0) {
            // The index fills in an empty name, so attribute 3 becomes "QuarnelAtt3".
            snprintf(attribute->name, sizeof attribute->name, "QuarnelAtt%d", i);
            continue;
        }
        // "my tex.v1" becomes "my_tex_v1".
        for (size_t k = 0; k < length; ++k)
            if (attribute->name[k] == ' ' || attribute->name[k] == '.')
                attribute->name[k] = '_';
    }
}
