// A main window with a fresh scene and a known view: FRONT at scale 1 over
// a 640 x 480 client, no camera space, no tool flags; and small builders
// for scene records.
#pragma once

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "render/render.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/title.h"
#include "tests/support/testsupport.h"
#include "view/camera.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

namespace qntest {

class ViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ResetView(640, 480);
    }
    void TearDown() override
    {
        LeaveCameraView();
        MoverTool = PreviewMode = PointCloud = AxesShown = IconsHidden = 0;
        HiddenLineBusy = QuickRenderBusy = 0;
        MainWindowTest::TearDown();
    }

    static void ResetView(int16_t width, int16_t height)
    {
        CameraSpace = 0;
        CameraFlipped = 0;
        PerspectiveView = 0;
        PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
        ResetViewCenter();
        SetFrontView();
        ViewScale = 1.0;
        ClientWidth = width;
        ClientHeight = height;
        AspectRatio = DEFAULT_ASPECT_RATIO;
        BuildViewTables(nullptr);
        MoverTool = PreviewMode = PointCloud = AxesShown = IconsHidden = 0;
        HiddenLineBusy = QuickRenderBusy = 0;
        PointMode = 1;
        CurrentPoint = CurrentObject = -1;
    }

    static int32_t AddPoint(double x, double y, double z)
    {
        const int32_t index = NewPoint(nullptr);
        EXPECT_GE(index, 0);
        PointRec* p = PointTable[index];
        p->x = x;
        p->y = y;
        p->z = z;
        ProjectPoint(p);
        return index;
    }

    static void SetPoint(int32_t index, double x, double y, double z)
    {
        PointTable[index]->x = x;
        PointTable[index]->y = y;
        PointTable[index]->z = z;
    }

    static ObjectRec* AddObject(int16_t kind)
    {
        const int32_t index = NewObject(kind);
        EXPECT_GE(index, 0);
        ObjectRec* o = ObjectTable[index];
        o->header.kind = kind;
        return o;
    }

    static ObjectRec* AddFace(int16_t kind, int32_t a, int32_t b, int32_t c)
    {
        ObjectRec* o = AddObject(kind);
        o->polygon.pointA = a;
        o->polygon.pointB = b;
        o->polygon.pointC = c;
        return o;
    }

    static ObjectRec* AddSphere(int32_t centre, double radius)
    {
        ObjectRec* o = AddObject(OBJ_SPHERE);
        o->sphere.center = centre;
        o->sphere.radius = radius;
        return o;
    }
};

// The smallest rectangle holding every pixel that differs from black.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

inline Bounds LitBounds(const DibSurface& dib, int width, int height)
{
    Bounds b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dib.pixel(x, y) != RGB(0, 0, 0)) {
                ++b.count;
                b.left = x < b.left ? x : b.left;
                b.right = x > b.right ? x : b.right;
                b.top = y < b.top ? y : b.top;
                b.bottom = y > b.bottom ? y : b.bottom;
            }
    return b;
}

// The bytes of the DIB section selected into a surface.
inline std::vector<uint8_t> PictureBytes(const DibSurface& surface)
{
    DIBSECTION section = {};
    HGDIOBJ bitmap = GetCurrentObject(surface.dc(), OBJ_BITMAP);
    if (GetObjectA(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return {};
    GdiFlush();
    const uint8_t* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    return std::vector<uint8_t>(bits, bits + size_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight);
}

// Where two pictures of width x height first differ, and how many pixels
// do, for a failure message; empty when they are byte for byte the same.
inline std::string PictureDifference(const DibSurface& expected, const DibSurface& actual, int width, int height)
{
    const std::vector<uint8_t> a = PictureBytes(expected), b = PictureBytes(actual);
    if (a.empty() || a.size() != b.size())
        return "pictures cannot be compared";
    if (a == b)
        return "";
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    char text[160];
    snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d): %06lx expected, %06lx drawn", differing,
             firstX, firstY, firstX < 0 ? 0ul : static_cast<unsigned long>(expected.pixel(firstX, firstY)),
             firstX < 0 ? 0ul : static_cast<unsigned long>(actual.pixel(firstX, firstY)));
    return text;
}

// A repaint into the surface as the program's redraw makes it: the
// background, the black pen, and the brush given (the markers' centres).
inline void PaintInto(const DibSurface& surface, HWND window, int width, int height, HGDIOBJ brush)
{
    PatBlt(surface.dc(), 0, 0, width, height, BLACKNESS);
    SelectObject(surface.dc(), brush);
    SelectColorPen(surface.dc(), BLACK);
    PaintScene(window, surface.dc());
}

// A render into the surface, as into the main window.
inline void RenderInto(const DibSurface& surface, HWND window, bool quick)
{
    DrawContext ctx = {};
    ctx.windowDC = surface.dc();
    if (quick)
        RenderQuick(&ctx, window);
    else
        RenderHiddenLine(&ctx, window);
}

}  // namespace qntest
