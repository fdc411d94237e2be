// State of the mouse tools: the armed tool, the picked records and the
// editing mode.
#pragma once

#include <stdint.h>

extern uint8_t PointMode;      // 1 Point Mode, 0 Object Mode
extern double ActivatorSize;   // half size of the Activator's pick box
extern int32_t CurrentPoint;   // picked point, -1 none
extern int32_t CurrentObject;  // picked object, -1 none
extern int32_t SavedPoint;
extern int32_t HighlightObject;

constexpr double DEFAULT_ACTIVATOR_SIZE = 22.0;
