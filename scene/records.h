// Scene records: the byte layouts that the native scene file, the plug-ins
// and every part of the program share. All records are packed; the sizes and
// offsets pinned below are a file format and an interface, not a choice.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Object kinds.
enum : int16_t {
    // Kinds start at 1, so a kind can index ObjectKindSize directly; entry 0 of that table is 0
    // and belongs to no kind.
    OBJ_SPHERE = 1,
    OBJ_POLYGON = 2,  // a triangle
    OBJ_ANNULUS = 3,
    OBJ_SUPERQUADRIC = 4,
    OBJ_PARALLELOGRAM = 5,
    OBJ_WAVESOURCE = 6,
    OBJ_LIGHTSOURCE = 7,
};
// These bound the valid kinds, 1 through 7, which are exactly the indices of ObjectKindSize that
// hold a nonzero size.
constexpr int OBJ_KIND_MIN = 1;
constexpr int OBJ_KIND_MAX = 7;

// Reserved point indices, kept before index 0 of the point table.
constexpr int32_t PT_CURSOR = -3;
// All three are below 0, so none coincides with an index into the point table proper: the cursor
// at -3, then the target, then the camera at -1.
constexpr int32_t PT_TARGET = -2;
constexpr int32_t PT_CAMERA = -1;
// The sphere drawn on the camera, kept before index 0 of the object table.
constexpr int32_t CAMERA_MARKER = -1;

constexpr int TEXTURE_SLOTS = 10;
// Twenty bytes of name fill offsets 0 to 19 of an attribute record, which puts spare1 at offset
// 20, as asserted below.
constexpr int ATTRIBUTE_NAME_SIZE = 20;
// The image name fills the first 256 bytes of ImageMapRec, which puts sizeX at offset 256.
constexpr int IMAGE_NAME_SIZE = 256;

// Nominal record sizes, which MemoryUsed counts and the object allocator uses.
constexpr int32_t POINT_RECORD_SIZE = 30;
// Both nominal sizes equal the sizeof of their packed structs: PointRec is 30 bytes and
// AttributeRec 120, and a static_assert below pins each.
constexpr int32_t ATTRIBUTE_RECORD_SIZE = 120;
// Indexed by kind. Each nonzero entry equals the sizeof of that kind's struct; for example, kind 4
// gives 74, the size of SuperQuadricRec.
extern const int16_t ObjectKindSize[8];  // 0, 18, 18, 50, 74, 18, 40, 49

// A point index field inside a packed record may sit at any address.
typedef int32_t __attribute__((aligned(1))) PackedI32;

#pragma pack(push, 1)

// The three 8-byte coordinates take offsets 0 to 23 and the two 16-bit screen positions 24 to 27.
// The active and mark bytes follow at 28 and 29, for 30 bytes with no padding.
struct PointRec {
    double x, y, z;
    int16_t screenX, screenY;
    uint8_t active;
    uint8_t mark;
};

// Every object struct opens with these same two 16-bit fields, so the kind can be read through the
// union's header before the record's type is known.
struct ObjectHeader {
    int16_t kind;
    int16_t active;
};

// Packing puts center at offset 6, which is not on a 4-byte boundary. The fields add up as
// 2+2+2+4+8, giving the 18 bytes held in the sphere's size entry.
struct SphereRec {
    int16_t kind, active;
    int16_t attribute;
    int32_t center;
    double radius;
};

// The three point indices sit at offsets 6, 10 and 14, none of them 4-aligned, so taking their
// addresses calls for PackedI32 rather than plain int32_t pointers.
struct PolygonRec {
    int16_t kind, active;
    int16_t attribute;
    int32_t pointA, pointB, pointC;
};

// Five doubles after the 10-byte head give 10 + 40 = 50 bytes.
struct AnnulusRec {
    int16_t kind, active;
    int16_t attribute;
    int32_t center;
    double radius1, radius2;
    double rotX, rotY, rotZ;
};

// Eight doubles after the 10-byte head give 10 + 64 = 74 bytes.
struct SuperQuadricRec {
    int16_t kind, active;
    int16_t attribute;
    int32_t center;
    double eps0, eps1;
    double rotX, rotY, rotZ;
    double scaleX, scaleY, scaleZ;
};

// The layout matches PolygonRec byte for byte. With A at (0,0,0), B at (1,0,0) and C at (0,1,0),
// the implied fourth corner is (1,1,0).
struct ParallelogramRec {  // fourth corner is B + C - A
    int16_t kind, active;
    int16_t attribute;
    int32_t pointA, pointB, pointC;
};

// There is no attribute field, so center follows the header directly at offset 4; four doubles
// bring the record to 40 bytes.
struct WaveSourceRec {
    int16_t kind, active;
    int32_t center;
    double crestDistance, propagation, amplitude, damping;
};

// There is no attribute field here either. The one-byte flag at offset 8 leaves color at the
// unaligned offset 9, and 4+4+1+24+8+8 makes 49 bytes.
struct LightSourceRec {
    int16_t kind, active;
    int32_t center;
    uint8_t spherical;  // 1 spherical, 0 directional
    double color[3];
    double fallOff;
    double radius;
};

// An object record is allocated at its kind's size only: read the member
// that matches header.kind and no other.
union ObjectRec {
    // This member is valid for every kind, since all seven structs share it as a prefix.
    ObjectHeader header;
    SphereRec sphere;
    PolygonRec polygon;
    AnnulusRec annulus;
    SuperQuadricRec superq;
    ParallelogramRec parallelogram;
    WaveSourceRec wave;
    LightSourceRec light;
};

// With no padding, the doubles fall at odd offsets: diffuse at 21, ambience at 45 and transparency
// at 69, each triple 24 bytes, then fuzz at 93, mirror at 101 and refraction at 109.
struct AttributeRec {
    char name[ATTRIBUTE_NAME_SIZE];
    uint8_t spare1;
    double diffuse[3];
    double ambience[3];
    double transparency[3];
    double fuzz;
    double mirror;
    double refraction;
    int16_t texture;
    uint8_t spare2;
};

// Colour entries hold 0..255.
struct GlobalRec {
    // Twenty-nine doubles, with entry n at byte n*8. Even whole quantities such as rows, columns
    // and mode are stored as doubles.
    double imageFrom, imageTo, rows, columns, mode, bpp;
    double antiAliasCount, antiAliasThreshold;
    double atX, atY, atZ;
    double fromX, fromY, fromZ;
    double tilt;  // degrees
    double focusAperture, focusDistance, focusRefraction;
    double backgroundR, backgroundG, backgroundB;
    double hazeR, hazeG, hazeB;
    // Slots 24 and 28 hold no named value but must stay, because the asserts pin diffuseR at 25*8
    // and the record at 29 doubles.
    double reserved24;
    double diffuseR, diffuseG, diffuseB;
    double reserved28;
};

// A 256-byte name followed by four doubles gives 256 + 32 = 288 bytes.
struct ImageMapRec {
    char name[IMAGE_NAME_SIZE];
    double sizeX, sizeZ, edgeX, edgeZ;
};

// These parameter records have no header and hold only doubles. The four that open with color[3]
// have their first parameter at offset 24.
struct MarbleRec { double color[3]; double xScale, turbulence, squeeze; };
struct WoodRec { double color[3]; double thickness, ringScale, turbulence, squeeze; };
struct CheckeredRec { double color[3]; double sizeX, sizeY, sizeZ; };
struct SmoothBlendRec { double color[3]; double start, range; };
struct SnowRec { double start, range, factor, threshold; };
struct PebbleRec { double scale, zoom; };
struct FractalRec { double recursion, scaleX, scaleY, scaleZ, finalAtt; };

#pragma pack(pop)

static_assert(sizeof(PointRec) == 30, "PointRec");
static_assert(offsetof(PointRec, screenX) == 24 && offsetof(PointRec, active) == 28 &&
              offsetof(PointRec, mark) == 29, "PointRec layout");
static_assert(sizeof(ObjectHeader) == 4, "ObjectHeader");
static_assert(sizeof(SphereRec) == 18, "SphereRec");
static_assert(sizeof(PolygonRec) == 18, "PolygonRec");
static_assert(sizeof(AnnulusRec) == 50, "AnnulusRec");
static_assert(sizeof(SuperQuadricRec) == 74, "SuperQuadricRec");
static_assert(sizeof(ParallelogramRec) == 18, "ParallelogramRec");
static_assert(sizeof(WaveSourceRec) == 40, "WaveSourceRec");
static_assert(sizeof(LightSourceRec) == 49, "LightSourceRec");
static_assert(offsetof(SphereRec, center) == 6 && offsetof(PolygonRec, pointC) == 14 &&
              offsetof(WaveSourceRec, center) == 4 && offsetof(LightSourceRec, color) == 9,
              "object bodies");

static_assert(sizeof(AttributeRec) == 120, "AttributeRec");
static_assert(offsetof(AttributeRec, name) == 0, "AttributeRec.name");
static_assert(offsetof(AttributeRec, spare1) == 20, "AttributeRec.spare1");
static_assert(offsetof(AttributeRec, diffuse) == 21, "AttributeRec.diffuse");
static_assert(offsetof(AttributeRec, ambience) == 45, "AttributeRec.ambience");
static_assert(offsetof(AttributeRec, transparency) == 69, "AttributeRec.transparency");
static_assert(offsetof(AttributeRec, fuzz) == 93, "AttributeRec.fuzz");
static_assert(offsetof(AttributeRec, mirror) == 101, "AttributeRec.mirror");
static_assert(offsetof(AttributeRec, refraction) == 109, "AttributeRec.refraction");
static_assert(offsetof(AttributeRec, texture) == 117, "AttributeRec.texture");
static_assert(offsetof(AttributeRec, spare2) == 119, "AttributeRec.spare2");

static_assert(sizeof(GlobalRec) == 29 * 8, "GlobalRec");
static_assert(offsetof(GlobalRec, imageTo) == 1 * 8 && offsetof(GlobalRec, rows) == 2 * 8 &&
              offsetof(GlobalRec, columns) == 3 * 8 && offsetof(GlobalRec, mode) == 4 * 8 &&
              offsetof(GlobalRec, bpp) == 5 * 8 && offsetof(GlobalRec, antiAliasCount) == 6 * 8 &&
              offsetof(GlobalRec, antiAliasThreshold) == 7 * 8, "GlobalRec image entries");
static_assert(offsetof(GlobalRec, atX) == 8 * 8 && offsetof(GlobalRec, atZ) == 10 * 8 &&
              offsetof(GlobalRec, fromX) == 11 * 8 && offsetof(GlobalRec, fromZ) == 13 * 8 &&
              offsetof(GlobalRec, tilt) == 14 * 8, "GlobalRec camera entries");
static_assert(offsetof(GlobalRec, focusAperture) == 15 * 8 &&
              offsetof(GlobalRec, focusDistance) == 16 * 8 &&
              offsetof(GlobalRec, focusRefraction) == 17 * 8, "GlobalRec focus entries");
static_assert(offsetof(GlobalRec, backgroundR) == 18 * 8 && offsetof(GlobalRec, backgroundB) == 20 * 8 &&
              offsetof(GlobalRec, hazeR) == 21 * 8 && offsetof(GlobalRec, hazeB) == 23 * 8 &&
              offsetof(GlobalRec, reserved24) == 24 * 8 && offsetof(GlobalRec, diffuseR) == 25 * 8 &&
              offsetof(GlobalRec, diffuseB) == 27 * 8 && offsetof(GlobalRec, reserved28) == 28 * 8,
              "GlobalRec colour entries");

static_assert(sizeof(ImageMapRec) == 288, "ImageMapRec");
static_assert(offsetof(ImageMapRec, sizeX) == 256 && offsetof(ImageMapRec, sizeZ) == 264 &&
              offsetof(ImageMapRec, edgeX) == 272 && offsetof(ImageMapRec, edgeZ) == 280,
              "ImageMapRec layout");

static_assert(sizeof(MarbleRec) == 48 && offsetof(MarbleRec, xScale) == 24 &&
              offsetof(MarbleRec, turbulence) == 32 && offsetof(MarbleRec, squeeze) == 40, "MarbleRec");
static_assert(sizeof(WoodRec) == 56 && offsetof(WoodRec, thickness) == 24 &&
              offsetof(WoodRec, ringScale) == 32 && offsetof(WoodRec, turbulence) == 40 &&
              offsetof(WoodRec, squeeze) == 48, "WoodRec");
static_assert(sizeof(CheckeredRec) == 48 && offsetof(CheckeredRec, sizeX) == 24 &&
              offsetof(CheckeredRec, sizeY) == 32 && offsetof(CheckeredRec, sizeZ) == 40, "CheckeredRec");
static_assert(sizeof(SmoothBlendRec) == 40 && offsetof(SmoothBlendRec, start) == 24 &&
              offsetof(SmoothBlendRec, range) == 32, "SmoothBlendRec");
static_assert(sizeof(SnowRec) == 32 && offsetof(SnowRec, range) == 8 && offsetof(SnowRec, factor) == 16 &&
              offsetof(SnowRec, threshold) == 24, "SnowRec");
static_assert(sizeof(PebbleRec) == 16 && offsetof(PebbleRec, zoom) == 8, "PebbleRec");
static_assert(sizeof(FractalRec) == 40 && offsetof(FractalRec, scaleX) == 8 &&
              offsetof(FractalRec, scaleY) == 16 && offsetof(FractalRec, scaleZ) == 24 &&
              offsetof(FractalRec, finalAtt) == 32, "FractalRec");
