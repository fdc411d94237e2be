/*
 * Holds the support that scene-format libraries share: the block taken at Init, progress that is
 * sent only when the host would show it, a forward-only file reader with a chunk walker, index
 * guards and maps, finiteness checks, and the common message boxes. TakePluginBlock fills a
 * PluginState that ProgressPopup and every report function read. ReportRecord and ReportText set
 * an owed flag through ProgressWanted, and the matching Settle call at the end of a load sends the
 * last text that was passed over. StartReader must come before ReadBytes, SkipTo, NextChunk and
 * SkipChunk, which keep the position and size in step so that no read runs past the recorded end.
 */
#include "plugins/support/plugsup.h"

#include <stdlib.h>

namespace {

// 64-bit positions: scene files may exceed what a long holds on Windows.
int seekTo(FILE* file, uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, int64_t(offset), SEEK_SET);
#else
    return fseeko(file, off_t(offset), SEEK_SET);
#endif
}

// Finds the length by seeking to the end and then returns to `start`. It answers false when a seek
// fails, when the length is unknown, or when the file is shorter than `start`; in the last two
// cases the file is left positioned at its end.
bool tellEnd(FILE* file, uint64_t start, uint64_t* end)
{
#ifdef _WIN32
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return false;
    const int64_t length = _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0)
        return false;
    const int64_t length = ftello(file);
#endif
    if (length < 0 || uint64_t(length) < start)
        return false;
    *end = uint64_t(length);
    return seekTo(file, start) == 0;
}

// A failed tell answers 0, so the reader then counts from the start of the file.
uint64_t tellPosition(FILE* file)
{
#ifdef _WIN32
    const int64_t position = _ftelli64(file);
#else
    const int64_t position = ftello(file);
#endif
    return position < 0 ? 0 : uint64_t(position);
}

// A null host, or a host with no message callback, drops the box without a word.
void showBox(const PluginHost* host, bool owned, const char* text, const char* caption, unsigned style)
{
    if (host && host->message)
        host->message(host->context, owned, text, caption, style);
}

}  // namespace

// The cached fields are cleared first so that a copy-only state never keeps tables from an earlier
// Init; only caching states fill them again.
void TakePluginBlock(PluginState* state, const PluginBlock* block, bool caching)
{
    state->block = *block;
    state->caching = caching;
    state->points = nullptr;
    state->objects = nullptr;
    state->attributes = nullptr;
    state->globals = nullptr;
    state->popup = nullptr;
    if (!caching)
        return;
    state->points = block->points;
    state->objects = block->objects;
    state->attributes = block->attributes;
    state->globals = block->globals;
    // Read here and only here: the host opens its popup before Init.
    state->popup = block->statusPopup ? *block->statusPopup : nullptr;
}

// A null in any one of the eight fields makes this false.
bool HasPluginBlock(const PluginState* state)
{
    const PluginBlock& b = state->block;
    return b.lastPoint && b.lastObject && b.lastAttribute && b.points && b.objects && b.attributes &&
           b.globals && b.imageMap;
}

void* ProgressPopup(const PluginState* state)
{
    if (state->caching)
        return state->popup;
    // Copy-only libraries look through the handle pointer on each call, so they see the popup that
    // is open now. A null handle pointer means there is no popup.
    return state->block.statusPopup ? *state->block.statusPopup : nullptr;
}

void ReportProgress(const PluginHost* host, const PluginState* state, unsigned line, const char* text)
{
    void* popup = ProgressPopup(state);
    // A host with no progress callback draws nothing, even when a popup exists.
    if (popup && host->progress)
        host->progress(host->context, popup, line, text);
}

bool ProgressWanted(const PluginHost* host, const PluginState* state, bool* owed)
{
    void* popup = ProgressPopup(state);
    // This early return leaves `*owed` as it was.
    if (!popup || !host->progress)
        return false;
    // With no progressDue every report is due, so owed is cleared each time. Example: due only at
    // record 10, so records 2 to 9 leave owed set; if the load stops at 9, Settle sends 9.
    const bool due = !host->progressDue || host->progressDue(host->context, popup);
    *owed = !due;
    return due;
}

namespace {
void sendRecord(const PluginHost* host, const PluginState* state, const RecordProgress* progress)
{
    // A formatted text longer than 79 characters is cut by snprintf.
    char text[80];
    snprintf(text, sizeof text, progress->format, progress->number);
    ReportProgress(host, state, progress->line, text);
}
}  // namespace

void ReportRecord(const PluginHost* host, const PluginState* state, RecordProgress* progress, const char* format,
                  long number)
{
    // Format and number are stored even when nothing is sent, so that SettleRecordProgress can
    // rebuild the text later.
    progress->format = format;
    progress->number = number;
    if (ProgressWanted(host, state, &progress->owed))
        sendRecord(host, state, progress);
}

void SettleRecordProgress(const PluginHost* host, const PluginState* state, RecordProgress* progress)
{
    // Nothing is sent while no format has been stored.
    if (progress->owed && progress->format)
        sendRecord(host, state, progress);
    progress->owed = false;
}

void ReportText(const PluginHost* host, const PluginState* state, TextProgress* progress, const char* text)
{
    // A due text is sent straight from the caller's string; a passed-over one is copied, cut to
    // 287 characters, so that Settle can send it later.
    if (ProgressWanted(host, state, &progress->owed))
        ReportProgress(host, state, progress->line, text);
    else if (progress->owed)
        snprintf(progress->text, sizeof progress->text, "%s", text);
}

void SettleTextProgress(const PluginHost* host, const PluginState* state, TextProgress* progress)
{
    if (progress->owed)
        ReportProgress(host, state, progress->line, progress->text);
    progress->owed = false;
}

// Size starts equal to the position so that BytesLeft answers 0 when tellEnd fails before it finds
// the length.
bool StartReader(FileReader* reader, FILE* file)
{
    reader->file = file;
    reader->position = tellPosition(file);
    reader->size = reader->position;
    return tellEnd(file, reader->position, &reader->size);
}

uint64_t BytesLeft(const FileReader* reader)
{
    // The guarded subtraction answers 0 rather than wrapping when the position is at or past the
    // size.
    return reader->size > reader->position ? reader->size - reader->position : 0;
}

bool ReadBytes(FileReader* reader, void* buffer, size_t count)
{
    // The check against the recorded size comes before the read, so a short read can only mean the
    // file changed.
    if (uint64_t(count) > BytesLeft(reader))
        return false;
    const size_t got = fread(buffer, 1, count, reader->file);
    // The position moves by what was actually read, so it stays the true offset even after a short
    // read.
    reader->position += got;
    if (got != count) {
        // The file shrank under us: nothing more can be trusted.
        reader->size = reader->position;
        return false;
    }
    return true;
}

bool SkipTo(FileReader* reader, uint64_t offset)
{
    // Only forward moves are allowed; an offset equal to the size, the very end, is accepted.
    if (offset < reader->position || offset > reader->size)
        return false;
    if (offset == reader->position)
        return true;
    if (seekTo(reader->file, offset) != 0)
        return false;
    reader->position = offset;
    return true;
}

bool NextChunk(FileReader* reader, uint64_t limit, ChunkSizeOrder order, Chunk* chunk)
{
    // Clamping means a parent that claims more than the file holds stops at the real end.
    if (limit > reader->size)
        limit = reader->size;
    // A whole 8-byte header must fit before the limit. Example: position 100 and limit 107 leave 7
    // bytes, so the answer is false.
    if (reader->position >= limit || limit - reader->position < 8)
        return false;
    uint8_t header[8];
    if (!ReadBytes(reader, header, sizeof header))
        return false;
    memcpy(chunk->id, header, 4);
    chunk->size = order == SIZE_BIG_ENDIAN ? GetU32BE(header + 4) : GetU32LE(header + 4);
    // The body starts just after the 8 header bytes. It may reach past `limit`; SkipChunk is what
    // checks that.
    chunk->body = reader->position;
    chunk->end = chunk->body + uint64_t(chunk->size);  // cannot wrap: both below 2^33
    return true;
}

bool SkipChunk(FileReader* reader, const Chunk* chunk, uint64_t limit)
{
    if (limit > reader->size)
        limit = reader->size;
    // Example: a limit of 1000 and a chunk end of 1200 give false, so a chunk longer than its
    // parent or the file ends the walk.
    if (chunk->end > limit)
        return false;
    return SkipTo(reader, chunk->end);
}

bool GuardIndex(const IndexGuard* guard, int64_t fileIndex, int32_t* sceneIndex)
{
    // Example: base 40 and count 3 map index 2 to 42. Index 3 or -1 answers false and leaves
    // `*sceneIndex` untouched.
    if (fileIndex < 0 || fileIndex >= int64_t(guard->count))
        return false;
    *sceneIndex = int32_t(int64_t(guard->base) + fileIndex);
    return true;
}

bool AppendIndex(IndexMap* map, int32_t sceneIndex)
{
    if (map->count == map->capacity) {
        // Capacity grows 64, 128, 256 and so on. A failed realloc keeps the old entries and leaves
        // the map unchanged.
        const int32_t capacity = map->capacity ? map->capacity * 2 : 64;
        void* grown = realloc(map->entries, size_t(capacity) * sizeof *map->entries);
        if (!grown)
            return false;
        map->entries = static_cast<int32_t*>(grown);
        map->capacity = capacity;
    }
    // A negative entry such as -1 may be stored; MapIndex then answers the fallback for it.
    map->entries[map->count++] = sceneIndex;
    return true;
}

int32_t MapIndex(const IndexMap* map, int64_t fileIndex, int32_t fallback)
{
    if (fileIndex < 0 || fileIndex >= int64_t(map->count) || map->entries[fileIndex] < 0)
        return fallback;
    return map->entries[fileIndex];
}

void FreeIndexMap(IndexMap* map)
{
    // The map is reset to empty afterwards, so it can be filled again or freed a second time.
    free(map->entries);
    map->entries = nullptr;
    map->count = 0;
    map->capacity = 0;
}

void ShowCantOpen(const PluginHost* host, OpenFailureWording wording, const char* path)
{
    // INFO changes both the text and the caption; LOWERCASE keeps the standard text and changes
    // only the caption.
    const char* format = wording == OPEN_FAILURE_INFO ? "Error Can't Open file: %s" : "Can't open file: %s";
    const char* caption = wording == OPEN_FAILURE_INFO        ? "INFO"
                          : wording == OPEN_FAILURE_LOWERCASE ? "Error load file"
                                                              : "Error load File";
    // There is room for a path of SAFE_PATH_SIZE plus the words; a longer path is cut, and a null
    // path shows as empty.
    char text[SAFE_PATH_SIZE + 64];
    snprintf(text, sizeof text, format, path ? path : "");
    showBox(host, true, text, caption, BOX_OK | BOX_ICONINFORMATION);
}

void ShowPluginAllocError(const PluginHost* host, const char* module, int line)
{
    char text[96];
    snprintf(text, sizeof text, "Unable to Allocate memory %s %d", module, line);
    // Unlike the other boxes, this one is not owned by the main window.
    showBox(host, false, text, "Error", BOX_OK | BOX_ICONSTOP);
}

void ShowCantCreate(const PluginHost* host, const char* path)
{
    char cause[256];
    // The cause is taken before ForgetSaveFailure is called.
    const bool told = SaveFailureCause(cause, sizeof cause);
    ForgetSaveFailure();
    char text[SAFE_PATH_SIZE + 320];
    // A newline is added only when there is a cause to follow it.
    snprintf(text, sizeof text, "Can't create file: %s%s%s", path ? path : "", told ? "\n" : "", told ? cause : "");
    showBox(host, true, text, "Error save File", BOX_OK | BOX_ICONSTOP);
}

void ShowWriteFailed(const PluginHost* host, const char* path)
{
    char cause[SAFE_PATH_SIZE + 96];
    const bool told = SaveFailureCause(cause, sizeof cause);
    const bool changed = SaveFailureChangedTarget();
    ForgetSaveFailure();
    char text[2 * SAFE_PATH_SIZE + 192];
    // Told and not changed gives "path\ncause\nThe file was not changed."; told and changed gives
    // "path\ncause"; neither told nor changed gives "path\nThe file was not changed."
    snprintf(text, sizeof text, "Error writing file: %s\n%s%s%s", path ? path : "", told ? cause : "",
             told && !changed ? "\n" : "", changed ? "" : "The file was not changed.");
    showBox(host, true, text, "Error save File", BOX_OK | BOX_ICONSTOP);
}

bool DoublesFinite(const uint8_t* bytes, size_t count)
{
    // Values are read 8 bytes apart and built byte by byte, so `bytes` needs no alignment. Any NaN
    // or infinity gives false.
    for (size_t i = 0; i < count; ++i)
        if (!isfinite(GetF64LE(bytes + 8 * i)))
            return false;
    return true;
}

bool ObjectValuesFinite(const uint8_t* record, int32_t kind)
{
    // Each case checks a run of consecutive doubles starting at the named field, so those fields
    // must lie back to back in the record. Kinds not listed pass.
    switch (kind) {
    case OBJ_SPHERE:
        return DoublesFinite(record + offsetof(SphereRec, radius), 1);
    case OBJ_ANNULUS:
        return DoublesFinite(record + offsetof(AnnulusRec, radius1), 5);
    case OBJ_SUPERQUADRIC:
        return DoublesFinite(record + offsetof(SuperQuadricRec, eps0), 8);
    case OBJ_WAVESOURCE:
        return DoublesFinite(record + offsetof(WaveSourceRec, crestDistance), 4);
    case OBJ_LIGHTSOURCE:
        return DoublesFinite(record + offsetof(LightSourceRec, color), 5);
    default:
        return true;  // a polygon or parallelogram holds only references
    }
}

bool AttributeFinite(const AttributeRec* a)
{
    // Checks 12 consecutive doubles starting at `diffuse`.
    return DoublesFinite(reinterpret_cast<const uint8_t*>(a) + offsetof(AttributeRec, diffuse), 12);
}

namespace {

// One "Warning" box for `count` records, worded for one or for many; `many`
// holds one %ld. Nothing for a count of 0.
void showCountBox(const PluginHost* host, long count, const char* one, const char* many)
{
    if (count <= 0)
        return;
    char text[160];
    if (count == 1)
        snprintf(text, sizeof text, "%s", one);
    else
        snprintf(text, sizeof text, many, count);
    showBox(host, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

}  // namespace

void ShowNotNumberLeftOut(const PluginHost* host, long count)
{
    showCountBox(host, count, "1 record of the file was left out: a number is missing from it or is not a number.",
                 "%ld records of the file were left out: a number is missing from each or is not a number.");
}

void ShowNotNumberLeftOut(const PluginHost* host, long count, long firstLine)
{
    char one[120], many[140];
    snprintf(one, sizeof one,
             "1 record of the file was left out: a number is missing from it or is not a number (line %ld).",
             firstLine);
    snprintf(many, sizeof many,
             "%%ld records of the file were left out: a number is missing from each or is not a number (the first "
             "at line %ld).",
             firstLine);
    showCountBox(host, count, one, many);
}

void ShowTooLongLeftOut(const PluginHost* host, long count, long longest)
{
    char one[120], many[120];
    snprintf(one, sizeof one, "1 record of the file was left out: it holds a number longer than %ld characters.",
             longest);
    // As above, `%%ld` is left for showCountBox to fill with the count.
    snprintf(many, sizeof many,
             "%%ld records of the file were left out: they hold numbers longer than %ld characters.", longest);
    showCountBox(host, count, one, many);
}

void ShowNotFiniteLeftOut(const PluginHost* host, long count)
{
    showCountBox(host, count, "1 record of the file was left out: it holds values that are not finite numbers.",
                 "%ld records of the file were left out: they hold values that are not finite numbers.");
}

// Works in two passes: the first finds the last kind with a nonzero count and the total, the
// second writes each kind with its joint. Example: 1 object, 3 attributes and 2 textures gives "1
// object, 3 attributes and 2 textures"; 2 objects and 6 points join with " and ". Counts of zero
// or below are skipped.
long NameLeftOut(const LeftOut& leftOut, char* text, size_t size)
{
    const struct {
        long count;
        const char* one;
        const char* many;
    } kinds[] = {{leftOut.objects, "object", "objects"},
                 {leftOut.points, "point that no written object uses", "points that no written object uses"},
                 {leftOut.attributes, "attribute", "attributes"},
                 {leftOut.textures, "texture", "textures"},
                 {leftOut.settings, "global setting", "global settings"}};
    const size_t count = sizeof kinds / sizeof kinds[0];
    size_t last = 0;
    long total = 0;
    for (size_t k = 0; k < count; ++k)
        if (kinds[k].count > 0)
            last = k, total += kinds[k].count;
    // `text` becomes empty when nothing was left out; a size of 0 leaves it untouched.
    if (size > 0)
        text[0] = '\0';
    size_t length = 0;
    for (size_t k = 0, said = 0; k < count && size > 0; ++k) {
        if (kinds[k].count <= 0)
            continue;
        const char* joint = said == 0 ? "" : k == last ? " and " : ", ";
        ++said;
        const int n = snprintf(text + length, size - length, "%s%ld %s", joint, kinds[k].count,
                               kinds[k].count == 1 ? kinds[k].one : kinds[k].many);
        // snprintf answers the length it would have written. Clamping to size-1 keeps `text +
        // length` inside the buffer, so once the text is cut, later kinds write only the
        // terminator.
        length += n > 0 ? size_t(n) : 0;
        length = length < size ? length : size - 1;
    }
    return total;
}

void ShowUnwritableLeftOut(const PluginHost* host, const LeftOut& leftOut)
{
    char text[400];
    // The total decides between singular and plural wording; a total of 0 shows no box.
    const long total = NameLeftOut(leftOut, text, sizeof text);
    if (total <= 0)
        return;
    const size_t length = strlen(text);
    snprintf(text + length, sizeof text - length, "%s",
             total == 1 ? " was left out of the file: this format cannot carry it."
                        : " were left out of the file: this format cannot carry them.");
    showBox(host, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

void ShowStoppedEarly(const PluginHost* host, const char* format, const char* path, const char* cause, long points,
                      long objects)
{
    char text[SAFE_PATH_SIZE + 320];
    // "s" is added to every count but 1, 0 included.
    snprintf(text, sizeof text,
             "Damaged %s file: %s %s.\nWhat was read before the damage was kept: %ld point%s and %ld object%s.", format,
             path ? path : "", cause, points, points == 1 ? "" : "s", objects, objects == 1 ? "" : "s");
    showBox(host, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

FILE* OpenSceneFile(const PluginHost* host, const char* path, const char* mode, OpenFailureWording wording)
{
    // A null path skips fopen and shows the box with an empty path.
    FILE* file = path ? fopen(path, mode) : nullptr;
    if (!file)
        ShowCantOpen(host, wording, path);
    return file;
}

void ProbeSceneFile(const PluginHost* host, const char* path, const char* mode, OpenFailureWording wording)
{
    // On success the file is closed again at once, so nothing stays open.
    FILE* file = OpenSceneFile(host, path, mode, wording);
    if (file)
        fclose(file);
}

bool SaveWholeFile(const PluginHost* host, const char* path, const void* data, size_t size)
{
    SafeFile safe;
    if (!OpenSafeFile(&safe, path)) {
        ShowCantCreate(host, path);
        return false;
    }
    // WriteSafe's result is not looked at; only CommitSafeFile's answer decides between true and
    // the write-failed box.
    WriteSafe(&safe, data, size);
    if (!CommitSafeFile(&safe)) {
        ShowWriteFailed(host, path);
        return false;
    }
    return true;
}
