#include "view/erasure.h"

#include "shell/inifile.h"

// The wireframe routines (DrawObject, DrawPointMarker, DrawObjectWithVertices,
// DrawObjectSelected) are not in the program yet. Each function below marks
// with WIRE the one call it makes per surface once they are; until then the
// deletions and the merge change the records and the next full repaint
// shows the result.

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
    onBothSurfaces(windowDC, memoryDC, [&](HDC) {
        // WIRE: DrawObject(dc, object, BACKGROUNDCOLOR);
    });
}

void ErasePointMarker(HDC windowDC, HDC memoryDC, const PointRec* point)
{
    if (!point)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC) {
        // WIRE: DrawPointMarker(dc, point, BACKGROUNDCOLOR);
    });
}

void EraseObjectWithVertices(HDC windowDC, HDC memoryDC, const ObjectRec* object)
{
    if (!object)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC) {
        // WIRE: DrawObjectWithVertices(dc, object, BACKGROUNDCOLOR, BACKGROUNDCOLOR);
    });
}

void RedrawObjectSelected(HDC windowDC, HDC memoryDC, const ObjectRec* object)
{
    if (!object)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC) {
        // WIRE: DrawObjectSelected(dc, object);
    });
}

void RedrawPointMarker(HDC windowDC, HDC memoryDC, const PointRec* point, ColorIndex colour)
{
    if (!point)
        return;
    onBothSurfaces(windowDC, memoryDC, [&](HDC) {
        // WIRE: DrawPointMarker(dc, point, colour);
        (void)colour;
    });
}
