// The interface between the program and its scene-format libraries: the
// block of pointers handed to every library's Init entry point. The order of
// the entries is fixed; both sides are built from this header.
#pragma once

#include "plugins/qnmsgs.h"
#include "scene/records.h"

struct HWND__;  // a window handle, as <windows.h> declares it

struct PluginBlock {
    int32_t* lastPoint;
    int32_t* lastObject;
    int16_t* lastAttribute;
    PointRec** points;          // indexed from PT_CURSOR
    ObjectRec** objects;        // indexed from CAMERA_MARKER
    AttributeRec** attributes;
    int16_t* currentAttribute;
    int16_t* spareSegments;
    int16_t* ringSegments;
    int16_t* sphereSegments;
    int16_t* superQSegments;
    HWND__** statusPopup;       // 0 while no progress popup is open
    GlobalRec* globals;
    ImageMapRec* imageMap;
    MarbleRec** marble;
    WoodRec** wood;
    CheckeredRec** checkered;
    SmoothBlendRec** smoothBlend;
    SnowRec** snow;
    PebbleRec** pebble;
    FractalRec** fractal;
    int16_t* marbleSlot;
    int16_t* woodSlot;
    int16_t* checkeredSlot;
    int16_t* smoothBlendSlot;
    int16_t* snowSlot;
    int16_t* pebbleSlot;
    int16_t* fractalSlot;
};
static_assert(sizeof(PluginBlock) == 28 * sizeof(void*), "PluginBlock holds 28 pointers");
static_assert(offsetof(PluginBlock, statusPopup) == 11 * sizeof(void*) &&
              offsetof(PluginBlock, marble) == 14 * sizeof(void*) &&
              offsetof(PluginBlock, marbleSlot) == 21 * sizeof(void*), "PluginBlock order");

// Entry points. Every library exports WEP at ordinal 1, Save at 2, Load at 3
// and Init at 4 (QNPOV10 and QNVIVID2 exchange 2 and 3), under the format's
// names. Init takes the whole block by value and keeps a copy; Load and Save
// take the main window and a NUL-terminated path. Results are not used.
typedef void (*PluginInitProc)(PluginBlock block);
typedef void (*PluginFileProc)(HWND__* mainWindow, const char* path);

constexpr int PLUGIN_ORDINAL_WEP = 1;
constexpr int PLUGIN_ORDINAL_SAVE = 2;
constexpr int PLUGIN_ORDINAL_LOAD = 3;
constexpr int PLUGIN_ORDINAL_INIT = 4;

// A shortcut to the main window's answers to PM_NEWPOINT, PM_NEWOBJECT and
// PM_NEWATTRIBUTE, which a library makes by the hundred thousand: a message
// costs fifty times a call. The main window publishes it as the window
// property RECORD_ANSWERS_PROPERTY while it lives. `answer` gives exactly what
// SendMessage of the same message would, and may be called only on the
// window's own thread; any other message answers 0. A library that finds no
// property, or runs on another thread, sends the messages; a host that
// publishes none still answers them. `size` is the size of the structure the
// host publishes, so that later entries can be added behind `answer`.
struct RecordAnswers {
    uint32_t size;
    intptr_t (*answer)(unsigned message, uintptr_t wParam, intptr_t lParam);
};
constexpr const char* RECORD_ANSWERS_PROPERTY = "QN3D.RecordAnswers";

// The decomposition of primitives into vertices and triangles, answered by
// the main window's PM_DECOMPOSE (wParam: the selection code, lParam: a
// DecompRequest) and freed by PM_FREEDECOMPOSITION. Entries and the request
// hold pointers of the platform's width.
#pragma pack(push, 1)
struct DecompVertex {
    double x, y, z;
    uint8_t reserved[8];
};
struct DecompTriangle {
    int32_t vertexA, vertexB, vertexC;
    int16_t attribute;
    uint8_t reserved[2];
};
struct DecompEntry {
    int16_t kind;  // the source object's kind: 1, 3, 4 or 5
    int32_t vertexCount;
    DecompVertex* vertices;
    int32_t triangleCount;
    DecompTriangle* triangles;
};
struct DecompRequest {
    int32_t count;
    DecompEntry* table;
};
#pragma pack(pop)
static_assert(sizeof(DecompVertex) == 32 && sizeof(DecompTriangle) == 16, "decomposition records");
static_assert(sizeof(DecompEntry) == 2 + 4 + sizeof(void*) + 4 + sizeof(void*) &&
                  offsetof(DecompEntry, vertices) == 6 && offsetof(DecompEntry, triangles) == 10 + sizeof(void*),
              "DecompEntry layout");
static_assert(sizeof(DecompRequest) == 4 + sizeof(void*), "DecompRequest layout");
