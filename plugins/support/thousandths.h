// What the Sculpt 3D/4D and Envisage libraries share: IFF scenes whose
// coordinates are big-endian 32-bit thousandths with the file's Y and Z
// exchanged, chunks told apart by the last two characters of their ids, and
// the writer's side of the same (a vertex table and triangles over it).
#pragma once

#include <stdint.h>

#include <vector>

#include "plugins/support/plugsup.h"

// True when the chunk's id ends in `two` (the first two characters are not
// compared).
inline bool IdEndsIn(const char id[4], const char* two) { return id[2] == two[0] && id[3] == two[1]; }

// The four characters of an id as a terminated text, for messages.
struct ChunkName {
    char text[5];
};
ChunkName NameOfChunk(const char id[4]);

// Twelve bytes X, Y, Z (big-endian i32 thousandths) as scene coordinates.
void ThousandthsToScene(const uint8_t* p, double* x, double* y, double* z);

// A coordinate that 32-bit thousandths hold once rounded; asked before
// any is written.
inline bool FitsThousandths(double value) { return FitsInt32(value * 1000.0); }
inline bool AllFitThousandths(double x, double y, double z)
{
    return FitsThousandths(x) && FitsThousandths(y) && FitsThousandths(z);
}

// A file built in memory, written through the safe save at the end.
struct IffBuilder {
    std::vector<uint8_t> bytes;

    void id(const char* four) { bytes.insert(bytes.end(), four, four + 4); }
    void u32(uint32_t value);
    // A coordinate x 1000, rounded; the caller has made sure that it fits.
    void thousandths(double value);
    // Opens a chunk (or the FORM) and answers where its size goes.
    size_t open(const char* four);
    // Writes the size of the chunk opened at `at`: everything after the size.
    void close(size_t at);
};

// The scene as triangles over a table of vertices: every user point that
// something other than a light source uses, or that nothing uses, in scene
// order (`lightOnlyPointsToo` keeps the points that only light sources use);
// triangles as they are and parallelograms as two triangles over their
// fourth corner, which gets a vertex of its own. Objects that refer to
// nothing, or to coordinates that 32-bit thousandths cannot hold, and such
// points, are counted in `leftOut`.
struct FaceSet {
    struct Vertex {
        double x, y, z;
    };
    std::vector<Vertex> vertices;
    std::vector<int32_t> corners;    // three vertex numbers per triangle
    std::vector<int32_t> lightOnly;  // without `lightOnlyPointsToo`: the points left to the light sources
    LeftOut leftOut;
};
// False when there is no memory for the tables.
bool BuildFaceSet(const PluginState* state, bool lightOnlyPointsToo, FaceSet* set);

