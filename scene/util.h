// The scene database: three tables of pointers to individually allocated
// records, the global settings, the texture tables, the image map and the
// block through which the scene-format libraries write into all of it.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "plugins/qnplugin.h"

// Tables. PointTable and ObjectTable point at their entry of index 0; the
// reserved records sit before it (points -3..-1, the camera marker at -1).
extern PointRec** PointTable;
extern ObjectRec** ObjectTable;
extern AttributeRec** AttributeTable;
extern int32_t LastPoint, LastObject;  // highest index in use, -1 when none
extern int16_t LastAttribute;
extern int32_t MaxPoints, MaxObjects;  // capacities, reserved records included
extern int16_t MaxAttributes;
extern int32_t MemoryUsed;             // nominal bytes held in records

constexpr int32_t DEFAULT_MAX_POINTS = 80000;
constexpr int32_t DEFAULT_MAX_OBJECTS = 128000;
constexpr int16_t DEFAULT_MAX_ATTRIBUTES = 100;
// Slots the reserved records take: three points, the camera marker and the
// unused entry before it, attribute 0.
constexpr int32_t RESERVED_POINTS = 3;
constexpr int32_t RESERVED_OBJECTS = 2;
constexpr int16_t RESERVED_ATTRIBUTES = 1;

extern int16_t CurrentAttribute;  // given to new faces and primitives
extern PointRec* CursorPoint;     // the record of PT_CURSOR
// The picked point and object, -1 for none. They index the tables, so every
// call here that frees or renumbers records keeps them on their record.
extern int32_t CurrentPoint;
extern int32_t CurrentObject;

// The current record of each kind, set by LoadObjectPointRefs and the tools.
extern SphereRec* CurrentSphere;
extern PolygonRec* CurrentPolygon;
extern AnnulusRec* CurrentAnnulus;
extern SuperQuadricRec* CurrentSuperQuadric;
extern ParallelogramRec* CurrentParallelogram;
extern WaveSourceRec* CurrentWaveSource;
extern LightSourceRec* CurrentLightSource;
// The point-index fields of the object last given to LoadObjectPointRefs; a
// one-point object's centre appears three times.
extern PackedI32* ObjectPointRefs[3];

extern GlobalRec* GlobalSettings;
extern ImageMapRec ImageMap;
extern MarbleRec* MarbleTable;
extern WoodRec* WoodTable;
extern CheckeredRec* CheckeredTable;
extern SmoothBlendRec* SmoothBlendTable;
extern SnowRec* SnowTable;
extern PebbleRec* PebbleTable;
extern FractalRec* FractalTable;
// Slot counters kept for the scene readers; the program itself never uses them.
extern int16_t MarbleSlot, WoodSlot, CheckeredSlot, SmoothBlendSlot, SnowSlot, PebbleSlot, FractalSlot;

// Segment counts of the decomposition of primitives.
extern int16_t SpareSegments, RingSegments, SphereSegments, SuperQSegments;

constexpr int TEXT_BUFFER_SIZE = 256;
extern char* FileNameBuffer;
extern char* TitleBuffer;
extern HWND StatusPopup;  // the progress popup, 0 when closed

extern PluginBlock HostBlock;

// Allocators: the new record's index, or -1 when the table is full or memory
// is exhausted (nothing changes then). No message is shown.
int32_t NewPoint(HWND hwnd);
int32_t NewObject(int32_t kind);  // kinds 1..7; the record carries its kind
int16_t NewAttribute();           // also becomes CurrentAttribute

// Free one record and lower the matching Last counter; an empty slot is left
// alone. Closing the gap is the caller's work.
void FreePoint(int32_t index);
void FreeObject(int32_t index);
void FreeAttribute(int16_t index);

// Builds the store on the first call, resets it on every call. 0, or -1 after
// the out-of-memory box. The views reset their own state after it.
int16_t InitDatabase(HWND hwnd);
// File New: frees every user record and remakes attribute 0.
void ClearDatabase();
// Frees every record, table and buffer of the store and returns it to the
// state before the first InitDatabase. Safe to call more than once.
void FreeDatabase();

// Points ObjectPointRefs (and the kind's current pointer) at the object's
// point references. False, with ObjectPointRefs null, when the object does
// not exist or its kind is unknown: the caller skips it.
bool LoadObjectPointRefs(int32_t object);

// The record of point `index`, or null outside lowest..LastPoint or before
// the scene exists. Callers say whether the reserved points (PT_CURSOR and
// up) count: object corners may name them, user-made references may not.
PointRec* PointInRange(int32_t index, int32_t lowest);

// Makes the fan of triangles (p0, p[i-1], p[i]) for i = 2 .. count-1. In
// Point Mode the corners become active and the faces inactive; in Object
// Mode the faces become active. 0, or -1 after the allocation message
// (the faces made so far stay).
int16_t FanTriangulate(int32_t count, const int32_t* points, bool pointMode);

// Blanks and dots in attribute names become "_"; empty names get
// "QuarnelAtt<index>".
void NormalizeAttributeNames();
