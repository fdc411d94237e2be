// What the record store takes from the rest of the program, in the native
// build: allocation, the out-of-memory boxes (counted, never shown), and the
// view state that a new scene resets.
#include <stdlib.h>

#include "fuzz/host/nativehost.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "view/projection.h"
#include "view/toolstate.h"

uint8_t PointMode = 1;
double ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
int32_t CurrentPoint = -1, CurrentObject = -1, SavedPoint = -1, HighlightObject = -1;
uint8_t FrontView = 1, TopView = 0, SideView = 0;
int16_t HorizontalAxis = 0, VerticalAxis = 1, DepthAxis = 2;
double ViewScale = DEFAULT_VIEW_SCALE;
double PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;

void BuildViewTables(HWND) {}

void* AllocZeroed(size_t size) { return calloc(1, size); }
bool AllocRefused() { return false; }

int AppMessageBox(HWND, const char* text, const char* caption, UINT)
{
    NativeHostBoxShown(caption, text);
    return 1;
}

void ShowAllocError(const char*, int) { NativeHostBoxShown("Error", "Unable to Allocate memory"); }
