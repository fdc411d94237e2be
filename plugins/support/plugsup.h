// What every scene-format library shares: the state taken at Init, the small
// host interface through which a reader makes records and talks to the user,
// byte-order readers, a file reader that knows its absolute position, the
// chunk walker, the index guard and map, bounded text helpers, the common
// message boxes and the safe save. Portable: no <windows.h> here, so a
// format's logic builds and runs outside Windows as well.
#pragma once

#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "plugins/qnplugin.h"
#include "plugins/support/safefile.h"

// Message box styles, with the values of the Win32 flags they stand for.
enum : unsigned {
    BOX_OK = 0x00,
    BOX_ICONSTOP = 0x10,
    BOX_ICONEXCLAMATION = 0x30,
    BOX_ICONINFORMATION = 0x40,
};

// The program as a library sees it. `newPoint`, `newObject` and
// `newAttribute` answer the new record's index or -1; the record is
// zero-filled and an object's kind is not yet stored. `progress` draws a line
// of the "Status" popup `popup`. `message` shows a box owned by the main window
// (`owned`) or by nobody.
struct PluginHost {
    void* context;
    int32_t (*newPoint)(void* context);
    int32_t (*newObject)(void* context, int32_t kind);
    int32_t (*newAttribute)(void* context);
    void (*progress)(void* context, void* popup, unsigned line, const char* text);
    void (*message)(void* context, bool owned, const char* text, const char* caption, unsigned style);
    // The program's decomposition of its primitives into triangles (one entry
    // per object that `code` selects, in object order), and its release.
    void (*decompose)(void* context, int16_t code, DecompRequest* request);
    void (*freeDecomposition)(void* context, DecompRequest* request);
    // Whether a progress text sent to `popup` now would be seen; a reader
    // that reports every record makes its text only then. Null: every
    // report is seen.
    bool (*progressDue)(void* context, void* popup);
};

// A library's copy of the block, taken by each Init. Caching libraries also
// keep the tables, the global settings and the popup handle as they stood at
// Init; the others read them through the copy when they need them.
struct PluginState {
    PluginBlock block;
    bool caching;
    PointRec** points;
    ObjectRec** objects;
    AttributeRec** attributes;
    GlobalRec* globals;
    void* popup;  // 0: no progress is reported
};

constexpr bool PLUGIN_CACHES = true;
constexpr bool PLUGIN_COPY_ONLY = false;

void TakePluginBlock(PluginState* state, const PluginBlock* block, bool caching);
// True once an Init has given the library a block to work through.
bool HasPluginBlock(const PluginState* state);
// The popup that progress goes to: the one taken at Init in caching
// libraries, the one open now in the others.
void* ProgressPopup(const PluginState* state);
// Draws `text` on `line` of the popup; nothing when there is no popup.
void ReportProgress(const PluginHost* host, const PluginState* state, unsigned line, const char* text);
// For a reader that reports every record: true when its next text would be
// seen, so that it is made and sent only then. A text passed over leaves
// `*owed` set until a later one is sent; a load that ends owing sends its
// last text once more, so the popup always ends on the final count. False
// when there is no popup.
bool ProgressWanted(const PluginHost* host, const PluginState* state, bool* owed);

// The running record number that a reader shows on one line of the popup.
struct RecordProgress {
    unsigned line;
    const char* format;  // the text, with one %ld for the number
    long number;
    bool owed;           // the last number's text has not been sent
};
// Takes `number` as the line's latest; its text is made and sent only when
// the host would show it.
void ReportRecord(const PluginHost* host, const PluginState* state, RecordProgress* progress, const char* format,
                  long number);
// At the end of a load: sends the last number's text if it was passed over.
void SettleRecordProgress(const PluginHost* host, const PluginState* state, RecordProgress* progress);

// A text that a reader shows once per chunk, group or other record that a
// file may hold any number of: sent only when the host would show it, the
// last one passed over kept (cut to the buffer) until a later one is sent.
struct TextProgress {
    unsigned line;
    bool owed;  // `text` has not been sent
    char text[288];  // room for a whole kept line of a text file and its blanks
};
void ReportText(const PluginHost* host, const PluginState* state, TextProgress* progress, const char* text);
// At the end of a load, or before a box: sends the last text if it was
// passed over, so that the line ends on it.
void SettleTextProgress(const PluginHost* host, const PluginState* state, TextProgress* progress);

// Little- and big-endian fields.
inline uint16_t GetU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t GetI16LE(const uint8_t* p) { return int16_t(GetU16LE(p)); }
inline uint32_t GetU32LE(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t GetI32LE(const uint8_t* p) { return int32_t(GetU32LE(p)); }
inline uint32_t GetU32BE(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t GetU16BE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline double GetF64LE(const uint8_t* p)
{
    uint64_t bits = uint64_t(GetU32LE(p)) | (uint64_t(GetU32LE(p + 4)) << 32);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}
inline void PutU16LE(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32LE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void PutU32BE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}
inline void PutF64LE(uint8_t* p, double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutU32LE(p, uint32_t(bits));
    PutU32LE(p + 4, uint32_t(bits >> 32));
}

// A file read forward, with its absolute position and its length known, so
// that no read runs past the end and no skip goes backwards.
struct FileReader {
    FILE* file;
    uint64_t position;
    uint64_t size;
};

// Starts reading at the file's current position; false when its length
// cannot be found.
bool StartReader(FileReader* reader, FILE* file);
uint64_t BytesLeft(const FileReader* reader);
// Reads exactly `count` bytes, or nothing at all when fewer are left.
bool ReadBytes(FileReader* reader, void* buffer, size_t count);
// Moves forward to the absolute offset; false for an offset behind the
// position or beyond the end.
bool SkipTo(FileReader* reader, uint64_t offset);

// A header that gives the length of everything in its file (a form's size,
// a main chunk's length) promises that many bytes. A file that holds fewer
// was cut short, even where every chunk it does hold is whole (a cut exactly
// where a chunk starts); bytes past that length are padding. `declaredEnd`
// is the offset just past the declared length, from the start of the file.
inline bool ShorterThanDeclared(const FileReader* reader, uint64_t declaredEnd) { return reader->size < declaredEnd; }

// One chunk: a four-character id, a 32-bit size and a body. `end` is the
// absolute offset just past the body as the size declares it.
struct Chunk {
    char id[4];
    uint32_t size;
    uint64_t body;
    uint64_t end;
};

enum ChunkSizeOrder { SIZE_LITTLE_ENDIAN, SIZE_BIG_ENDIAN };

// Reads the header of the next chunk when a whole one lies before `limit`
// (the end of the parent); false at the end.
bool NextChunk(FileReader* reader, uint64_t limit, ChunkSizeOrder order, Chunk* chunk);
// Moves to the end of the chunk; false when its size reaches beyond `limit`,
// which ends the walk.
bool SkipChunk(FileReader* reader, const Chunk* chunk, uint64_t limit);
inline bool ChunkIs(const Chunk* chunk, const char* id) { return memcmp(chunk->id, id, 4) == 0; }

// Maps a file's 0-based record numbers onto the records this load made:
// `base` is the scene index of record 0 and `count` how many were made.
struct IndexGuard {
    int32_t base;
    int32_t count;
};
// False for a number outside the records made by this load.
bool GuardIndex(const IndexGuard* guard, int64_t fileIndex, int32_t* sceneIndex);

// An explicit table from file record numbers to scene indices, for records
// that do not land at consecutive indices (a replaced record, a record that
// could not be made: -1).
struct IndexMap {
    int32_t* entries;
    int32_t count;
    int32_t capacity;
};
// False when there is no memory for the entry; the number then maps to the
// fallback like any unknown one.
bool AppendIndex(IndexMap* map, int32_t sceneIndex);
int32_t MapIndex(const IndexMap* map, int64_t fileIndex, int32_t fallback);
void FreeIndexMap(IndexMap* map);

// Ends a text field read from a file inside the field.
inline void TerminateField(char* field, size_t size)
{
    if (size > 0)
        field[size - 1] = '\0';
}

// Common message boxes. A file that cannot be opened: "Can't open file: %s"
// with caption "Error load File", or one of the two variants.
enum OpenFailureWording {
    OPEN_FAILURE_STANDARD,   // "Can't open file: %s", "Error load File"
    OPEN_FAILURE_INFO,       // "Error Can't Open file: %s", "INFO"
    OPEN_FAILURE_LOWERCASE,  // "Can't open file: %s", "Error load file"
};
void ShowCantOpen(const PluginHost* host, OpenFailureWording wording, const char* path);
// A record the program could not make: "Unable to Allocate memory %s %d".
void ShowPluginAllocError(const PluginHost* host, const char* module, int line);
// A save that could not create its file or could not finish it; the old
// file, if any, is left as it was. Each box adds the cause where the system
// gave one (SaveFailureCause).
void ShowCantCreate(const PluginHost* host, const char* path);
void ShowWriteFailed(const PluginHost* host, const char* path);

// Values that are not finite numbers never reach the scene nor a file. A
// reader leaves out each record that would carry one (a point, or an object
// built from such a point) and tells the user once per load how many; a
// writer leaves out each object whose values its format cannot carry and
// tells once per save. Nothing is shown for a count of 0.
inline bool AllFinite(double x, double y, double z) { return isfinite(x) && isfinite(y) && isfinite(z); }
// A double that single precision holds as a finite number (converting one
// beyond its range is undefined, so this is asked first).
inline bool FitsSingle(double value) { return isfinite(value) && fabs(value) <= double(FLT_MAX); }
// A double that an integer of 16 or 32 bits holds once rounded to nearest;
// asked before any such conversion.
inline bool FitsInt16(double value) { return isfinite(value) && value > -32768.5 && value < 32767.5; }
inline bool FitsInt32(double value) { return isfinite(value) && value > -2147483648.5 && value < 2147483647.5; }
// A double that an unsigned byte holds once rounded to nearest: a colour
// stored as 0..255, for one.
inline bool FitsByte(double value) { return isfinite(value) && value > -0.5 && value < 255.5; }
// True when the `count` little-endian doubles at `bytes` are all finite.
bool DoublesFinite(const uint8_t* bytes, size_t count);
// True when every number of an object of `kind` is finite; `record` is the
// object as it lies in memory (its header first), at least its kind's size.
bool ObjectValuesFinite(const uint8_t* record, int32_t kind);
inline bool ObjectValuesFinite(const ObjectRec* object)
{
    return ObjectValuesFinite(reinterpret_cast<const uint8_t*>(object), object->header.kind);
}
// True when every number of the attribute is finite.
bool AttributeFinite(const AttributeRec* attribute);
// Records left out for a number that is missing or is text of another kind
// ("0,5", "0x10"), and for a number longer than a reader keeps (`longest`
// characters): one box per load each, none for a count of 0.
void ShowNotNumberLeftOut(const PluginHost* host, long count);
// The same naming the line of the first, for formats whose records are not
// one a line.
void ShowNotNumberLeftOut(const PluginHost* host, long count, long firstLine);
void ShowTooLongLeftOut(const PluginHost* host, long count, long longest);
void ShowNotFiniteLeftOut(const PluginHost* host, long count);
// What a writer did not write, by kind: every record of the scene that the
// file does not carry.
struct LeftOut {
    long objects = 0;
    long points = 0;      // points that no written object stands on
    long attributes = 0;
    long textures = 0;    // texture slots and the image map
    long settings = 0;    // global settings, each group the file writes together once
};
// Names each kind left out, with its count, into `text` ("2 objects and 6
// points that no written object uses"); answers how many there are in all.
long NameLeftOut(const LeftOut& leftOut, char* text, size_t size);
// One "Warning" box that names each kind left out ("2 objects and 6 points
// that no written object uses were left out of the file: ..."); nothing when
// nothing was.
void ShowUnwritableLeftOut(const PluginHost* host, const LeftOut& leftOut);
// A load that met a truncation or damage keeps what came before it and says
// so once: "Damaged <format> file: <path> <cause>." with the points and
// objects this load made. `cause` reads on from the path ("ends early",
// "holds a chunk longer than the file").
void ShowStoppedEarly(const PluginHost* host, const char* format, const char* path, const char* cause, long points,
                      long objects);

// Opens a scene file for reading; on failure shows the wording's box and
// returns null.
FILE* OpenSceneFile(const PluginHost* host, const char* path, const char* mode, OpenFailureWording wording);
// Opens and closes the file at once: the Load of a format that is only
// checked for being readable.
void ProbeSceneFile(const PluginHost* host, const char* path, const char* mode, OpenFailureWording wording);

// A file built whole in memory, saved through the safe file; the box for a
// file that cannot be made or finished is shown here. True when it is in
// place.
bool SaveWholeFile(const PluginHost* host, const char* path, const void* data, size_t size);
