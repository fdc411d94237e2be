#include "view/mousetool.h"

uint8_t PointMode = 1;
double ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
int32_t CurrentPoint = -1;
int32_t CurrentObject = -1;
int32_t SavedPoint = -1;
int32_t HighlightObject = -1;
uint8_t MoverTool = 0;
uint8_t PreviewMode = 0;
uint8_t PointCloud = 0;
uint8_t AxesShown = 0;
uint8_t IconsHidden = 0;
