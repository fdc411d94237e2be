/*
 * Reads the settings file at start. ReadIniFile first restores every colour and the quick-save
 * name to its default. It then reads lines in pairs: a key line, then its value line. applySetting
 * matches the key without regard to case and writes the value into the shared globals. Button
 * words fill the floating and fixed toolbar tables in the order they appear, through ButtonFill
 * counters kept for the whole file. Segment counts and record capacities pass through
 * leadingInteger and are bounded before they are stored.
 */
#include "shell/inifile.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

#include "platform/seams.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/toolbar.h"

// Holds this default until ReadIniFile runs, which copies the same name back in setDefaults.
char QuickSaveFileName[QUICKSAVE_NAME_SIZE] = "c:\\$$$.qnd";

namespace {

// The position of a word is its ColorIndex, so ParseColorName("red") gives 4.
const char* const colorWords[PALETTE_SIZE] = {
    "BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE",
};

struct ColorKey {
    const char* key;
    ColorIndex* setting;
    ColorIndex fallback;
};
// Each colour key writes straight into its global. The fallback is what setDefaults installs when
// the key is absent or the file is missing.
const ColorKey colorKeys[] = {
    {"ACTIVATORCOLOR", &ACTIVATORCOLOR, YELLOW},
    {"SELECTEDPOINTCOLOR", &SELECTEDPOINTCOLOR, YELLOW},
    {"DEACTIVATORCOLOR", &DEACTIVATORCOLOR, RED},
    {"DESELECTEDPOINTCOLOR", &DESELECTEDPOINTCOLOR, RED},
    {"SELECTEDOBJECTCOLOR", &SELECTEDOBJECTCOLOR, MAGENTA},
    {"DESELECTEDOBJECTCOLOR", &DESELECTEDOBJECTCOLOR, WHITE},
    {"BACKGROUNDCOLOR", &BACKGROUNDCOLOR, BLACK},
    {"TEXTCOLOR", &TEXTCOLOR, WHITE},
    {"VIEWERCOLOR", &VIEWERCOLOR, BLUE},
    {"TARGETCOLOR", &TARGETCOLOR, BROWN},
    {"CURSORCOLOR", &CURSORCOLOR, LIGHTCYAN},
    {"ORIGINCOLOR", &ORIGINCOLOR, BLUE},
    {"AXISCOLOR", &AXISCOLOR, BLUE},
};
const char* const defaultQuickSaveName = "c:\\$$$.qnd";

struct ToolWord {
    const char* word;
    uint16_t command;
    const char* upBitmap;
    const char* downBitmap;
};
// A button value names a tool by one of these words. The record it fills gets both bitmap names
// and the command.
const ToolWord toolWords[] = {
    {"POINT", CMD_OBJECTS_POINT, "BM_UP_POINT", "BM_DOWN_POINT"},
    {"SPHERE", CMD_OBJECTS_SPHERE, "BM_UP_SPHERE", "BM_DOWN_SPHERE"},
    {"POLYGON", CMD_OBJECTS_POLYGON, "BM_UP_POLY", "BM_DOWN_POLY"},
    {"ANNULUS", CMD_OBJECTS_ANNULUS, "BM_UP_ANNULUS", "BM_DOWN_ANNULUS"},
    {"SUPERQ", CMD_OBJECTS_SUPER_QUADRIC, "BM_UP_SUPERQ", "BM_DOWN_SUPERQ"},
    {"PARALLELOGRAM", CMD_OBJECTS_PARALLELOGRAM, "BM_UP_PARALLELOGRAM", "BM_DOWN_PARALLELOGRAM"},
    {"WAVESOURCE", CMD_OBJECTS_WAVE_SOURCE, "BM_UP_WAVE", "BM_DOWN_WAVE"},
    {"LIGHTSOURCE", CMD_OBJECTS_LIGHT_SOURCE, "BM_UP_LIGHT", "BM_DOWN_LIGHT"},
    {"SPIN", CMD_OBJECTS_SPIN, "BM_UP_SPIN", "BM_DOWN_SPIN"},
    {"EXTRUDE", CMD_OBJECTS_EXTRUDE, "BM_UP_EXTRUDE", "BM_DOWN_EXTRUDE"},
    {"DUPLICATE", CMD_OBJECTS_DUPLICATE, "BM_UP_DUPLICATE", "BM_DOWN_DUPLICATE"},
    {"ROTATE", CMD_TOOLS_ROTATOR, "BM_UP_ROT", "BM_DOWN_ROT"},
    {"SCALER", CMD_TOOLS_SCALER, "BM_UP_SCALE", "BM_DOWN_SCALE"},
    {"MOVER", CMD_TOOLS_MOVER, "BM_UP_MOVE", "BM_DOWN_MOVE"},
    {"TWIST", CMD_TOOLS_TWIST, "BM_UP_TWIST", "BM_DOWN_TWIST"},
    {"ACTIVATOR", CMD_TOOLS_ACTIVATOR, "BM_UP_ACTIVATOR", "BM_DOWN_ACTIVATOR"},
    {"DEACTIVATOR", CMD_TOOLS_DEACTIVATOR, "BM_UP_DEACTIVATOR", "BM_DOWN_DEACTIVATOR"},
    {"CENTERCURSOR", CMD_TOOLS_CENTER_CURSOR, "BM_UP_CENTER_CURSOR", "BM_DOWN_CENTER_CURSOR"},
    {"FRONT", CMD_VIEW_FRONT, "BM_UP_FRONT", "BM_DOWN_FRONT"},
    {"TOP", CMD_VIEW_TOP, "BM_UP_TOP", "BM_DOWN_TOP"},
    {"SIDE", CMD_VIEW_SIDE, "BM_UP_SIDE", "BM_DOWN_SIDE"},
    {"CAMERA", CMD_VIEW_CAMERA, "BM_UP_CAMERA", "BM_DOWN_CAMERA"},
    {"ZOOM", CMD_VIEW_ZOOM_WINDOW, "BM_UP_ZOOM", "BM_DOWN_ZOOM"},
    {"COORDINATES", CMD_VIEW_COORDINATES, "BM_UP_COORDINATES", "BM_DOWN_COORDINATES"},
    {"AXIS", CMD_VIEW_AXES, "BM_UP_AXIS", "BM_DOWN_AXIS"},
};

// Button records the settings may fill, in order: the floating toolbar's
// rows of two skip every third record, the fixed strip skips its layout record.
constexpr int FLOAT_SETTABLE = 22;
constexpr int FIXED_SETTABLE = 20;
// Maps the n-th settable button to its record: 0→0, 1→1, 2→3, 3→4, 4→6, so records 2, 5, 8… stay
// untouched. The 22nd button (n=21) lands in record 31.
int floatRecord(int n) { return n / 2 * 3 + n % 2; }
int fixedRecord(int n) { return n + 1; }

// Case-insensitive equality: both strings must end together, so "BUTTON" does not match "FBUTTON".
bool sameWord(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (toupper(static_cast<unsigned char>(*a)) != toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

const ToolWord* findToolWord(const char* word)
{
    for (const ToolWord& tool : toolWords)
        if (sameWord(word, tool.word))
            return &tool;
    return nullptr;
}

// Fills the next free button record with a tool word; an unknown word, or a
// full toolbar, uses no record.
void assignButton(ToolButton* table, int (*record)(int), int settable, int& filled, const char* word)
{
    const ToolWord* tool = findToolWord(word);
    // filled counts only records actually written, so an unknown word does not leave a gap.
    if (!tool || filled >= settable)
        return;
    ToolButton& button = table[record(filled++)];
    button.upBitmap = tool->upBitmap;
    button.downBitmap = tool->downBitmap;
    button.command = tool->command;
}

// The value's leading decimal integer, 0 when it has none; saturates instead
// of overflowing.
long long leadingInteger(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
        // Once value reaches LLONG_MAX/100, further digits are read but no longer added. A huge
        // number therefore stays large and positive instead of wrapping, and the caller's bounds
        // then cap it.
        if (value < LLONG_MAX / 100)
            value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

// The count rounds up by its remainder of 4, so that the decomposition
// always works on a count it can split evenly.
int16_t segmentCount(const char* value)
{
    // Absent, zero or negative gives 20. Otherwise 22 becomes 22+2=24 and 8 stays 8, and anything
    // past MAX_SEGMENTS is held at 1024.
    const long long n = leadingInteger(value);
    if (n <= 0)
        return 20;
    const long long count = n + n % 4;
    return static_cast<int16_t>(count > MAX_SEGMENTS ? MAX_SEGMENTS : count);
}

int32_t limit(const char* value, int32_t fallback, int32_t minimum, int32_t maximum)
{
    // A value of 0, a negative one, or one with no leading digits takes the fallback. A positive
    // value below minimum is raised to it. For example, a value of 5 against a minimum of 10 gives
    // 10.
    const long long n = leadingInteger(value);
    if (n <= 0)
        return fallback;
    if (n < minimum)
        return minimum;
    return static_cast<int32_t>(n > maximum ? maximum : n);
}

void setDefaults()
{
    for (const ColorKey& key : colorKeys)
        *key.setting = key.fallback;
    // Both strings fit: the default name is far shorter than QUICKSAVE_NAME_SIZE.
    strcpy(QuickSaveFileName, defaultQuickSaveName);
}

struct ButtonFill {
    int floatFilled = 0;
    int fixedFilled = 0;
};

// Applies one key and its value; a line that is no key is ignored.
void applySetting(const char* key, FILE* file, ButtonFill& fill)
{
    ColorIndex* colorSetting = nullptr;
    for (const ColorKey& candidate : colorKeys)
        if (sameWord(key, candidate.key))
            colorSetting = candidate.setting;

    static const char* const otherKeys[] = {"FBUTTON", "BUTTON", "QUICKSAVEFILENAME", "RINGSEGMENTS",
                                            "SPHERESEGMENTS", "SUPERQSEGMENTS", "MAX_POINTS",
                                            "MAX_OBJECTS", "MAX_ATTRIBUTES"};
    int other = -1;
    for (int i = 0; i < static_cast<int>(sizeof otherKeys / sizeof *otherKeys); ++i)
        if (sameWord(key, otherKeys[i]))
            other = i;
    // An unknown key returns before reading, so the line after it is taken as the next key.
    if (!colorSetting && other < 0)
        return;

    char value[INI_LINE_SIZE];
    // The value must be on the very next line. An empty line there drops the setting, and that
    // empty line is consumed.
    if (!ReadIniLine(file, value))
        return;

    if (colorSetting) {
        // An unknown colour word leaves the setting as it was.
        const ColorIndex color = ParseColorName(value);
        if (color >= 0)
            *colorSetting = color;
        return;
    }
    // The cases follow the order of otherKeys, so both lists must change together.
    switch (other) {
    case 0:
        assignButton(FloatButtons, floatRecord, FLOAT_SETTABLE, fill.floatFilled, value);
        break;
    case 1:
        assignButton(FixedButtons, fixedRecord, FIXED_SETTABLE, fill.fixedFilled, value);
        break;
    case 2:
        strcpy(QuickSaveFileName, value);  // both buffers hold INI_LINE_SIZE
        break;
    case 3:
        RingSegments = segmentCount(value);
        break;
    case 4:
        SphereSegments = segmentCount(value);
        break;
    case 5:
        SuperQSegments = segmentCount(value);
        break;
    case 6:
        MaxPoints = limit(value, DEFAULT_MAX_POINTS, RESERVED_POINTS, INT32_MAX);
        break;
    case 7:
        // An explicit 0 falls back lower than an absent key does.
        MaxObjects = limit(value, 120000, RESERVED_OBJECTS, INT32_MAX);
        break;
    case 8:
        MaxAttributes = static_cast<int16_t>(limit(value, DEFAULT_MAX_ATTRIBUTES, RESERVED_ATTRIBUTES, INT16_MAX));
        break;
    }
}

}  // namespace

// Guards the strcpy of a value line into QuickSaveFileName.
static_assert(QUICKSAVE_NAME_SIZE >= INI_LINE_SIZE, "a value line fits the quick-save name");

ColorIndex ParseColorName(const char* word)
{
    for (ColorIndex i = 0; i < PALETTE_SIZE; ++i)
        if (sameWord(word, colorWords[i]))
            return i;
    return -1;
}

int16_t ReadIniLine(FILE* file, char* buffer)
{
    buffer[0] = '\0';
    if (feof(file))
        return 0;
    // Reads at most INI_LINE_SIZE-2 characters. A longer line is split, and its remainder comes
    // back on the next call as a separate line.
    if (!fgets(buffer, INI_LINE_SIZE - 1, file)) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = strcspn(buffer, "\r\n");
    buffer[length] = '\0';
    size_t start = 0;
    while (isspace(static_cast<unsigned char>(buffer[start])))
        ++start;
    // Shifts the text left past leading blanks, including its terminator; an all-blank line ends
    // as "".
    memmove(buffer, buffer + start, length - start + 1);
    length -= start;
    while (length > 0 && isspace(static_cast<unsigned char>(buffer[length - 1])))
        buffer[--length] = '\0';
    return length > 0 ? 1 : 0;
}

void ReadIniFile()
{
    // Defaults are set before the open, so a missing file still leaves every colour and the
    // quick-save name defined.
    setDefaults();
    FILE* file = fopen("qn3d.ini", "r");
    if (!file) {
        AppMessageBox(nullptr, "Can't Open INI file. Using Defaults", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    ButtonFill fill;
    char key[INI_LINE_SIZE];
    // Empty lines between pairs are skipped here, so blank lines may separate settings.
    while (!feof(file) && !ferror(file)) {
        if (!ReadIniLine(file, key))
            continue;
        applySetting(key, file, fill);
    }
    fclose(file);
}
