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

// Tool and display flags the painter reads (0 or 1).
extern uint8_t MoverTool;    // the selection is being moved
extern uint8_t PreviewMode;  // camera preview without point markers
extern uint8_t PointCloud;   // points and wireframes as single pixels
extern uint8_t AxesShown;    // the axis indicator is drawn
extern uint8_t IconsHidden;  // the camera and target icons are not drawn

constexpr double DEFAULT_ACTIVATOR_SIZE = 22.0;
