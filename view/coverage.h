// Which pixels of the window the drawing still to come will surely paint
// over. A picture drawn back to front is looked at front to back first:
// whatever would be drawn wholly inside pixels that something drawn after
// it paints anyway can be left out, and the finished picture is the same
// pixel for pixel (every pixel keeps its last painter). A scene of a million
// overlapping triangles paints each pixel thousands of times; only the last
// few painters of each pixel are drawn.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <vector>

#include "view/projection.h"

// Tests clear it to draw the reference picture with everything drawn.
extern bool CoveredDrawingSkipped;
// How many markers, outlines or faces the last repaint or render left out.
extern int64_t CoveredItemsLeftOut;

class CoverMask {
public:
    CoverMask(int width, int height);

    // Marks the pixels of the rectangle (both corners included) that lie
    // in the mask.
    void CoverRect(int left, int top, int right, int bottom);
    // Marks the pixels that a filled convex polygon with these corners
    // paints whatever the rule that decides its edge pixels: those whose
    // square, grown by half a pixel on every side, lies inside it.
    // Marks nothing for a polygon that is not convex or has no area.
    void CoverConvexPolygon(const POINT* corners, int count);
    // True when the rectangle (both corners included) lies in the mask and
    // every pixel of it is marked.
    bool Covers(int left, int top, int right, int bottom) const;
    // The smallest rectangle holding every pixel of `area` (which must lie
    // in the mask) that is not marked; false when all are marked.
    bool OpenBounds(const RECT& area, RECT* open) const;
    // After the last mark: Covers answers from sums, whatever the size of
    // the rectangle.
    void Freeze();

private:
    void coverRow(int y, int left, int right);
    bool rowCovered(int y, int left, int right) const;

    int width_, height_, words_;
    std::vector<uint64_t> bits_;
    // Per row, a run of pixels found all marked (from > to: none yet).
    mutable std::vector<int32_t> runFrom_, runTo_;
    // Uncovered pixels above and left of each corner, once frozen.
    std::vector<uint32_t> open_;
};

// The rectangle of pixels that Polygon with these corners, filled and
// outlined with a pen a pixel wide, can touch; false for no corners.
bool CornersReach(const POINT* corners, int count, RECT* reach);
// The rectangle of pixels that drawing the outline (its polyline or the
// polygon it bounds, cut to the window in doubles first) can touch; false
// when a corner is not a finite number.
bool OutlineReach(const WindowPos* outline, int count, RECT* reach);
