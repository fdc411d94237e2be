/*
 * SurfaceEraser answers the record watcher's four callbacks by drawing the affected point or
 * object through one helper that visits the window and memory contexts in turn. A null record
 * draws nothing. RedrawPointMarker uses the same helper to draw a marker in any colour.
 */
#include "view/erasure.h"

#include "view/palette.h"
#include "view/wireframe.h"

// Deletions and the merge draw each change into both surfaces, so the window
// and the backing store keep showing the same picture.

namespace {

// The window context is drawn first, then the backing store. The same callable runs once for each
// non-null context, so a caller holding neither context draws nothing.
template <typename Draw>
void onBothSurfaces(HDC windowDC, HDC memoryDC, Draw draw)
{
    if (windowDC)
        draw(windowDC);
    if (memoryDC)
        draw(memoryDC);
}

}  // namespace

void SurfaceEraser::objectRemoving(const ObjectRec* object) const
{
    if (!object)
        return;
    onBothSurfaces(windowDC_, memoryDC_, [&](HDC dc) { DrawObject(dc, object, BACKGROUNDCOLOR); });
}

void SurfaceEraser::pointRemoving(const PointRec* point) const
{
    if (!point)
        return;
    onBothSurfaces(windowDC_, memoryDC_, [&](HDC dc) { DrawPointMarker(dc, point, BACKGROUNDCOLOR); });
}

void SurfaceEraser::objectRepointing(const ObjectRec* object) const
{
    if (!object)
        return;
    onBothSurfaces(windowDC_, memoryDC_,
                   [&](HDC dc) { DrawObjectWithVertices(dc, object, BACKGROUNDCOLOR, BACKGROUNDCOLOR); });
}

void SurfaceEraser::objectRepointed(const ObjectRec* object) const
{
    if (!object)
        return;
    onBothSurfaces(windowDC_, memoryDC_, [&](HDC dc) { DrawObjectSelected(dc, object); });
}

void RedrawPointMarker(HDC windowDC, HDC memoryDC, const PointRec* point, ColorIndex colour)
{
    if (!point)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC dc) { DrawPointMarker(dc, point, colour); });
}
