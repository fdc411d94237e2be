#include "view/erasure.h"

#include "view/palette.h"
#include "view/wireframe.h"

// Deletions and the merge draw each change into both surfaces, so the window
// and the backing store keep showing the same picture.

namespace {

template <typename Draw>
void onBothSurfaces(HDC windowDC, HDC memoryDC, Draw draw)
{
    if (windowDC)
        draw(windowDC);
    if (memoryDC)
        draw(memoryDC);
}

}  // namespace

void EraseObject(HDC windowDC, HDC memoryDC, const ObjectRec* object)
{
    if (!object)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawObject(dc, object, BACKGROUNDCOLOR); });
}

void ErasePointMarker(HDC windowDC, HDC memoryDC, const PointRec* point)
{
    if (!point)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawPointMarker(dc, point, BACKGROUNDCOLOR); });
}

void EraseObjectWithVertices(HDC windowDC, HDC memoryDC, const ObjectRec* object)
{
    if (!object)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawObjectWithVertices(dc, object, BACKGROUNDCOLOR, BACKGROUNDCOLOR); });
}

void RedrawObjectSelected(HDC windowDC, HDC memoryDC, const ObjectRec* object)
{
    if (!object)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawObjectSelected(dc, object); });
}

void RedrawPointMarker(HDC windowDC, HDC memoryDC, const PointRec* point, ColorIndex colour)
{
    if (!point)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawPointMarker(dc, point, colour); });
}
