#include "view/mousetool.h"

uint8_t PointMode = 1;
double ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
int32_t CurrentPoint = -1;
int32_t CurrentObject = -1;
int32_t SavedPoint = -1;
int32_t HighlightObject = -1;
