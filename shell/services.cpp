/*
 * Reports a failed allocation in an unowned stop box naming module and line.
 */
#include "shell/services.h"

#include <stdio.h>

#include "platform/seams.h"

void ShowAllocError(const char* module, int line)
{
    char text[128];
    snprintf(text, sizeof text, "Unable to Allocate memory %s %d", module, line);
    AppMessageBox(nullptr, text, "Error", MB_OK | MB_ICONSTOP);
}
