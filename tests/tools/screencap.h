// Saves a rectangle of the whole screen (what every window shows there) as
// a 24-bit bottom-up BMP file. Shared by the screenshot tools and the
// end-to-end driver.
#pragma once

bool SaveScreenBmp(const char* path, int left, int top, int width, int height);
