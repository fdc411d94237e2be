// Placeholder until the selection box is built: nothing is drawn.
#include "view/selection.h"

void DrawSelectionBox(HDC) {}
