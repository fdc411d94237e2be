// The drawing of deletions and of the point merge. Every incremental change
// is drawn twice, into the window and into the backing store, so that the
// next WM_PAINT shows the same picture. A null device context is skipped.
#pragma once

#include <windows.h>

#include "scene/objectmo.h"
#include "scene/records.h"
#include "view/palette.h"

// What the deletions and the merge draw as they change records: a removed
// point's marker and a removed object's wireframe in the background colour;
// a re-pointed object and its vertex markers erased before the change and
// drawn in their selection colours after it.
class SurfaceEraser : public RecordWatcher {
public:
    SurfaceEraser(HDC windowDC, HDC memoryDC) : windowDC_(windowDC), memoryDC_(memoryDC) {}
    void pointRemoving(const PointRec* point) const override;
    void objectRemoving(const ObjectRec* object) const override;
    void objectRepointing(const ObjectRec* object) const override;
    void objectRepointed(const ObjectRec* object) const override;

private:
    HDC windowDC_;
    HDC memoryDC_;
};

// The point's marker in the given colour.
void RedrawPointMarker(HDC windowDC, HDC memoryDC, const PointRec* point, ColorIndex colour);
