#include "view/painter.h"

#include <string.h>

#include <vector>

#include "platform/services.h"
#include "scene/util.h"
#include "view/coverage.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/statusbar.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

BoxCorner BoxCorners[4];

namespace {

bool databaseReady() { return PointTable && ObjectTable; }

COLORREF textColour(ColorIndex colour)
{
    if (!ColorTable || colour < 0 || colour >= PALETTE_SIZE)
        return RGB(255, 255, 255);
    return ColorTable[colour];
}

// A line between two window positions that may lie far outside the window:
// clipped while still doubles, so its visible part lies where it should.
void line(HDC hdc, WindowPos from, WindowPos to)
{
    const WindowPos ends[2] = {from, to};
    DrawWindowPolyline(hdc, ends, 2);
}

// A peek at the queue costs a round trip to the window server, which would
// dominate the paint of a large scene if made before every object; the
// paint looks at most this often, and always at its first check.
constexpr ULONGLONG VIEW_KEY_CHECK_INTERVAL_MS = 15;

class ViewKeyWatch {
public:
    explicit ViewKeyWatch(HWND hwnd) : hwnd_(hwnd), last_(0), checked_(false) {}
    bool pending()
    {
        const ULONGLONG now = MillisecondsNow();
        if (checked_ && now - last_ < VIEW_KEY_CHECK_INTERVAL_MS)
            return false;
        checked_ = true;
        last_ = now;
        return ViewKeyPending(hwnd_);
    }

private:
    HWND hwnd_;
    ULONGLONG last_;
    bool checked_;
};

// Whether the context's brush paints every pixel it fills, such as a
// marker's centre.
bool solidBrush(HDC hdc)
{
    LOGBRUSH brush = {};
    const HGDIOBJ selected = GetCurrentObject(hdc, OBJ_BRUSH);
    return selected && GetObjectA(selected, sizeof brush, &brush) == sizeof brush && brush.lbStyle == BS_SOLID;
}

// Every marker is drawn after every object and paints its 3 x 3 pixels
// (its centre with the brush): marks them front to back, and tells which
// markers lie wholly under later ones.
void coverWithMarkers(HDC hdc, CoverMask* mask, std::vector<bool>* hidden)
{
    const bool centres = solidBrush(hdc);
    hidden->assign(size_t(LastPoint) + 1, false);
    for (int32_t i = LastPoint; i >= 0; --i) {
        const PointRec* p = PointTable[i];
        if (!p || (MoverTool && p->active))
            continue;
        const int x = p->screenX, y = p->screenY;
        if (mask->Covers(x - 1, y - 1, x + 1, y + 1)) {
            (*hidden)[size_t(i)] = true;
            ++CoveredItemsLeftOut;
        } else if (centres) {
            mask->CoverRect(x - 1, y - 1, x + 1, y + 1);
        } else {
            mask->CoverRect(x - 1, y - 1, x + 1, y - 1);
            mask->CoverRect(x - 1, y + 1, x + 1, y + 1);
            mask->CoverRect(x - 1, y, x - 1, y);
            mask->CoverRect(x + 1, y, x + 1, y);
        }
    }
    mask->Freeze();
}

// A face's outline wholly under markers.
bool faceUnderMarkers(const CoverMask& mask, const ObjectRec* o)
{
    WindowPos outline[5];
    const int corners = FaceOutline(o, outline);
    RECT reach;
    return corners && OutlineReach(outline, corners + 1, &reach) &&
           mask.Covers(reach.left, reach.top, reach.right, reach.bottom);
}

}  // namespace

LRESULT OnPaint(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    BitBlt(ctx->windowDC, 0, 0, ClientWidth, ClientHeight, ctx->memoryDC, 0, 0, SRCCOPY);
    if (AxesShown)
        DrawAxisIndicator(hwnd);
    return 0;
}

bool ViewKeyPending(HWND hwnd)
{
    MSG msg;
    if (PeekMessageA(&msg, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD)) {
        switch (msg.wParam) {
        case VK_TAB:
        case VK_CLEAR:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_F8:
        case VK_F9:
            return true;
        default:
            break;
        }
    }
    if (PeekMessageA(&msg, hwnd, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE | PM_NOYIELD))
        return msg.wParam == VK_F10;
    return false;
}

void PaintScene(HWND hwnd, HDC hdc)
{
    if (!databaseReady())
        return;
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        if (PointTable[i])
            ProjectPoint(PointTable[i]);

    ViewKeyWatch keys(hwnd);
    {
        // The outlines and markers of one colour go out together; what the
        // batch holds is drawn when the paint stops early too.
        WindowBatch batch(hdc);
        // Only in the plain copy mode the batch draws in, with pens that
        // paint every pixel of their lines.
        const bool skipCovered =
            CoveredDrawingSkipped && !PointCloud && !PreviewMode && PenTable && WindowBatch::OpenOn(hdc);
        CoverMask markers(skipCovered ? ClientWidth : 0, skipCovered ? ClientHeight : 0);
        CoveredItemsLeftOut = 0;
        std::vector<bool> hiddenMarkers;
        if (skipCovered)
            coverWithMarkers(hdc, &markers, &hiddenMarkers);

        if (!PointCloud) {
            for (int32_t i = 0; i <= LastObject; ++i) {
                if (keys.pending())
                    return;
                const ObjectRec* o = ObjectTable[i];
                if (!o)
                    continue;
                if (MoverTool && o->header.active)
                    continue;  // the mover draws these itself
                if (skipCovered && faceUnderMarkers(markers, o)) {
                    ++CoveredItemsLeftOut;
                    continue;
                }
                DrawObject(hdc, o, o->header.active ? SELECTEDOBJECTCOLOR : DESELECTEDOBJECTCOLOR);
            }
        }

        if (!PreviewMode) {
            for (int32_t i = 0; i <= LastPoint; ++i) {
                if (i % 25 == 0 && keys.pending())
                    return;
                const PointRec* p = PointTable[i];
                if (!p)
                    continue;
                if (MoverTool && p->active)
                    continue;
                if (skipCovered && hiddenMarkers[size_t(i)])
                    continue;
                DrawPointMarker(hdc, p, p->active ? SELECTEDPOINTCOLOR : DESELECTEDPOINTCOLOR);
            }
        }
    }

    // The origin cross keeps its size in pixels whatever the zoom.
    SelectColorPen(hdc, ORIGINCOLOR);
    const WindowPos origin = ProjectExact(0.0, 0.0, 0.0);
    line(hdc, WindowPos{origin.x - 5, origin.y}, WindowPos{origin.x + 5, origin.y});
    line(hdc, WindowPos{origin.x, origin.y - 5}, WindowPos{origin.x, origin.y + 5});

    if (!PerspectiveView && !IconsHidden) {
        const PointRec& camera = *PointTable[PT_CAMERA];
        const PointRec& target = *PointTable[PT_TARGET];
        SetROP2(hdc, R2_XORPEN);
        SelectColorPen(hdc, ORIGINCOLOR);
        line(hdc, ProjectPointExact(camera), ProjectPointExact(target));
        SetROP2(hdc, R2_COPYPEN);
        DrawPointIcon(hdc, "CAMERA", camera);
        DrawPointIcon(hdc, "TARGET", target);
    }

    DrawCursorCross(hdc, CURSORCOLOR);

    if (PointMode) {
        if (CurrentPoint >= 0 && CurrentPoint <= LastPoint)
            DrawPointMarker(hdc, PointTable[CurrentPoint], SELECTEDPOINTCOLOR);
    } else if (CurrentObject >= 0 && CurrentObject <= LastObject) {
        DrawObjectWithVertices(hdc, ObjectTable[CurrentObject], MAGENTA, SELECTEDOBJECTCOLOR);
    }

    if (MoverTool) {
        SetROP2(hdc, R2_XORPEN);
        DrawSelectionBox(hdc);
        SetROP2(hdc, R2_COPYPEN);
    }
}

void RedrawSelection(HDC hdc, int16_t objectColour, int16_t pointColour)
{
    if (!databaseReady())
        return;
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        if (PointTable[i])
            ProjectPoint(PointTable[i]);
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i] && ObjectTable[i]->header.active)
            DrawObject(hdc, ObjectTable[i], objectColour);
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (PointTable[i] && PointTable[i]->active)
            DrawPointMarker(hdc, PointTable[i], pointColour);

    // This cross spans 5 scene units, so it follows the zoom and perspective.
    SelectColorPen(hdc, ORIGINCOLOR);
    const double ends[4][2] = {{-5.0, 0.0}, {5.0, 0.0}, {0.0, -5.0}, {0.0, 5.0}};
    WindowPos cross[4];
    for (int k = 0; k < 4; ++k) {
        cross[k] = ProjectExact(ends[k][0], ends[k][1], 0.0);
        BoxCorners[k].x = static_cast<int16_t>(WindowCoord(cross[k].x));
        BoxCorners[k].y = static_cast<int16_t>(WindowCoord(cross[k].y));
    }
    line(hdc, cross[0], cross[1]);
    line(hdc, cross[2], cross[3]);

    DrawObject(hdc, ObjectTable[CAMERA_MARKER], VIEWERCOLOR);
    DrawPointMarker(hdc, PointTable[PT_TARGET], TARGETCOLOR);
    DrawCursorCross(hdc, CURSORCOLOR);
}

void DrawAxisIndicator(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    // The window's own DC is shared with the tools: leave it as it was.
    const int saved = SaveDC(dc);
    SelectColorPen(dc, AXISCOLOR);
    const int y0 = ClientHeight - (StatusBar ? 90 : 60);
    MoveToEx(dc, 10, y0 + 10, nullptr);
    LineTo(dc, 10, y0 + 50);
    LineTo(dc, 40, y0 + 50);
    SetTextColor(dc, textColour(AXISCOLOR));
    const char* vertical = "+Y";
    const char* horizontal = "+X";
    if (SideView && !PerspectiveView) {
        horizontal = "+Z";
    } else if (TopView && !PerspectiveView) {
        vertical = "+Z";
    }
    TextOutA(dc, 2, y0 + 6, vertical, 2);
    TextOutA(dc, 44, y0 + 42, horizontal, 2);
    RestoreDC(dc, saved);
    ReleaseDC(hwnd, dc);
}

void ShowPrompt(HWND hwnd, const char* text)
{
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    const int saved = SaveDC(dc);
    HFONT font = CreateFontA(6, 6, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "System");
    if (font)
        SelectObject(dc, font);

    // The blank tail overwrites the rest of a longer earlier prompt.
    constexpr int PROMPT_WIDTH = 79;
    char line[PROMPT_WIDTH + 1];
    memset(line, ' ', PROMPT_WIDTH);
    line[PROMPT_WIDTH] = '\0';
    if (text) {
        const size_t length = strnlen(text, PROMPT_WIDTH);
        memcpy(line, text, length);
    }
    SetTextColor(dc, textColour(TEXTCOLOR));
    TextOutA(dc, 2, 6, line, PROMPT_WIDTH);

    RestoreDC(dc, saved);
    if (font)
        DeleteObject(font);
    ReleaseDC(hwnd, dc);
}

void DrawZoomBox(HDC hdc, long mouseX, long* halfHeight)
{
    // A client under two pixels wide has no centre column to measure from.
    if (CenterX == 0) {
        *halfHeight = 0;
        return;
    }
    const long long d = static_cast<long long>(CenterX) - mouseX;
    const long long h = d * CenterY / CenterX;
    *halfHeight = static_cast<long>(h);
    const double cx = CenterX, cy = CenterY;
    const double dd = static_cast<double>(d), hh = static_cast<double>(h);
    const double corners[4][2] = {{cx + dd, cy - hh}, {cx + dd, cy + hh}, {cx - dd, cy + hh}, {cx - dd, cy - hh}};
    POINT outline[5];
    for (int k = 0; k < 4; ++k) {
        BoxCorners[k].x = static_cast<int16_t>(WindowCoord(corners[k][0]));
        BoxCorners[k].y = static_cast<int16_t>(WindowCoord(corners[k][1]));
        outline[k] = POINT{BoxCorners[k].x, BoxCorners[k].y};
    }
    outline[4] = outline[0];
    SetROP2(hdc, R2_NOT);
    Polyline(hdc, outline, 5);
    SetROP2(hdc, R2_COPYPEN);
}

void DrawActivatorBox(HDC hdc, int rasterOp)
{
    const int x0 = BoxCorners[0].x, y0 = BoxCorners[0].y;
    const int x1 = BoxCorners[1].x, y1 = BoxCorners[1].y;
    const POINT outline[5] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    SetROP2(hdc, rasterOp);
    Polyline(hdc, outline, 5);
    SetROP2(hdc, R2_COPYPEN);
}
