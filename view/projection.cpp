#include "view/projection.h"

#include <math.h>
#include <stdio.h>

#include <utility>

#include "platform/services.h"
#include "scene/records.h"

uint8_t FrontView = 1, TopView = 0, SideView = 0;
uint8_t PerspectiveView = 0;
int16_t HorizontalAxis = 0, VerticalAxis = 1, DepthAxis = 2;
double ViewScale = DEFAULT_VIEW_SCALE;
double PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
double AspectRatio = DEFAULT_ASPECT_RATIO;
int16_t ClientWidth = 0, ClientHeight = 0;
int16_t CenterX = 0, CenterY = 0;
double ViewCenter[3];
double ViewOffsetH, ViewOffsetV, ViewOffsetD;
double MouseScenePos[3];

double UnitCircle[16][3];
double AspectCircle[16][3];
double SphereMeridians[8][17][3];

int WindowCoord(double value)
{
    if (isnan(value))
        return 0;
    if (value > WINDOW_COORD_LIMIT)
        value = WINDOW_COORD_LIMIT;
    else if (value < -WINDOW_COORD_LIMIT)
        value = -WINDOW_COORD_LIMIT;
    return static_cast<int>(value);
}

double& PointAxis(PointRec& p, int axis)
{
    switch (axis) {
    case 0:
        return p.x;
    case 1:
        return p.y;
    default:
        return p.z;
    }
}

double PointAxis(const PointRec& p, int axis)
{
    switch (axis) {
    case 0:
        return p.x;
    case 1:
        return p.y;
    default:
        return p.z;
    }
}

WindowPos ProjectExact(double h, double v, double depth)
{
    // The pixel distance from the window centre is truncated toward the
    // centre as a double, so nothing out of range is ever converted.
    const double H = h + ViewOffsetH;
    const double V = v + ViewOffsetV;
    if (!PerspectiveView) {
        if (ViewScale == 0.0)
            ViewScale = 1.0;
        return WindowPos{trunc(H / ViewScale) + CenterX, trunc(-(V / ViewScale / AspectRatio)) + CenterY};
    }
    double D = depth + ViewOffsetD + PerspectiveDistance;
    if (D == 0.0)
        D = 1.0;
    const double k = PerspectiveDistance / D;
    double x = k * H / ViewScale;
    double y = k * V / ViewScale / AspectRatio;
    if (D < 0.0) {  // behind the eye: mirrored through the centre
        x = -x;
        y = -y;
    }
    return WindowPos{trunc(x) + CenterX, trunc(-y) + CenterY};
}

WindowPos ProjectPointExact(const PointRec& p)
{
    return ProjectExact(PointAxis(p, HorizontalAxis), PointAxis(p, VerticalAxis), PointAxis(p, DepthAxis));
}

void ProjectCoords(double h, double v, double depth, int16_t* sx, int16_t* sy)
{
    const WindowPos at = ProjectExact(h, v, depth);
    *sx = static_cast<int16_t>(WindowCoord(at.x));
    *sy = static_cast<int16_t>(WindowCoord(at.y));
}

bool ClipToWindow(WindowPos* a, WindowPos* b)
{
    if (!isfinite(a->x) || !isfinite(a->y) || !isfinite(b->x) || !isfinite(b->y))
        return false;
    // A clipped end lies on the pixel ring around the client area, which is
    // never shown, so its rounding cannot show either.
    const double minX = -1.0, minY = -1.0;
    const double maxX = ClientWidth, maxY = ClientHeight;
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    if (!isfinite(dx) || !isfinite(dy))
        return false;
    // Liang-Barsky: the part of the segment, as a range of its parameter,
    // that lies inside all four edges.
    double enter = 0.0, leave = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a->x - minX, maxX - a->x, a->y - minY, maxY - a->y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;  // parallel to this edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > leave)
                return false;
            if (t > enter)
                enter = t;
        } else {
            if (t < enter)
                return false;
            if (t < leave)
                leave = t;
        }
    }
    // A cut end is measured from the nearer end of the segment, which keeps
    // the precision of a short visible part of a very long segment.
    const WindowPos from = *a, to = *b;
    auto at = [&](double t) {
        if (t <= 0.5)
            return WindowPos{from.x + t * dx, from.y + t * dy};
        return WindowPos{to.x - (1.0 - t) * dx, to.y - (1.0 - t) * dy};
    };
    if (enter > 0.0)
        *a = at(enter);
    if (leave < 1.0)
        *b = at(leave);
    return true;
}

bool InsideClipArea(const WindowPos* points, int count)
{
    for (int i = 0; i < count; ++i) {
        const WindowPos& p = points[i];
        // Written so that NaN fails every test.
        if (!(p.x >= -1.0 && p.x <= ClientWidth && p.y >= -1.0 && p.y <= ClientHeight))
            return false;
    }
    return true;
}

bool UnbatchedDrawing = false;

namespace {

WindowBatch* openBatch = nullptr;

// A batch draws what it holds once it holds this many line points or
// markers, which bounds its memory and the size of each call.
constexpr size_t BATCH_LINE_POINTS = 16384;
constexpr size_t BATCH_MARKERS = 4096;

// The polyline as it was drawn before batching: a move and a line per
// clipped segment, the move left out where a segment starts at the pen.
void drawSegmentBySegment(HDC hdc, const WindowPos* points, int count)
{
    bool joined = false;  // the pen stands at the end of the last segment
    POINT pen = {0, 0};
    for (int i = 0; i + 1 < count; ++i) {
        WindowPos a = points[i], b = points[i + 1];
        if (!ClipToWindow(&a, &b)) {
            joined = false;
            continue;
        }
        const POINT start = {WindowCoord(a.x), WindowCoord(a.y)};
        const POINT end = {WindowCoord(b.x), WindowCoord(b.y)};
        if (!joined || start.x != pen.x || start.y != pen.y)
            MoveToEx(hdc, start.x, start.y, nullptr);
        LineTo(hdc, end.x, end.y);
        pen = end;
        joined = true;
    }
}

uint64_t pixelKey(int x, int y) { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }

size_t keySlot(uint64_t key, size_t mask) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 29) & mask; }

}  // namespace

void DrawWindowPolyline(HDC hdc, const WindowPos* points, int count)
{
    if (UnbatchedDrawing) {
        drawSegmentBySegment(hdc, points, count);
        return;
    }
    // A polyline draws each segment as LineTo would, its last pixel left to
    // the next segment, so a run of joined segments is one call. A segment
    // that starts elsewhere (after a cut) starts a new run.
    WindowBatch* batch = WindowBatch::OpenOn(hdc);
    constexpr int RUN_POINTS = 64;
    POINT run[RUN_POINTS];
    int held = 0;
    auto drawRun = [&] {
        if (held < 2)
            return;
        if (batch)
            batch->AddPolyline(run, held);
        else
            Polyline(hdc, run, held);
    };
    for (int i = 0; i + 1 < count; ++i) {
        WindowPos a = points[i], b = points[i + 1];
        if (!ClipToWindow(&a, &b))
            continue;
        const POINT start = {WindowCoord(a.x), WindowCoord(a.y)};
        const POINT end = {WindowCoord(b.x), WindowCoord(b.y)};
        if (held == 0 || start.x != run[held - 1].x || start.y != run[held - 1].y) {
            drawRun();
            held = 0;
            run[held++] = start;
        } else if (held == RUN_POINTS) {
            // A full run is drawn and the line goes on from its last point.
            drawRun();
            run[0] = run[held - 1];
            held = 1;
        }
        run[held++] = end;
    }
    drawRun();
}

WindowBatch::WindowBatch(HDC hdc) : hdc_(hdc), open_(false), pen_(nullptr)
{
    // A render fills faces with pens and brushes of its own.
    if (UnbatchedDrawing || openBatch || !hdc || HiddenLineBusy || QuickRenderBusy)
        return;
    // In any other mode the order of strokes can show (XOR), or a marker is
    // not the square its outline and centre make.
    if (GetROP2(hdc) != R2_COPYPEN || GetGraphicsMode(hdc) != GM_COMPATIBLE || GetMapMode(hdc) != MM_TEXT)
        return;
    open_ = true;
    openBatch = this;
}

WindowBatch::~WindowBatch()
{
    if (!open_)
        return;
    Draw();
    openBatch = nullptr;
}

WindowBatch* WindowBatch::OpenOn(HDC hdc) { return openBatch && openBatch->hdc_ == hdc ? openBatch : nullptr; }

void WindowBatch::Flush(HDC hdc)
{
    if (WindowBatch* batch = OpenOn(hdc))
        batch->Draw();
}

HGDIOBJ WindowBatch::UsePen(HGDIOBJ pen)
{
    if (pen_ && pen == pen_)
        return pen;
    Draw();
    HGDIOBJ old = SelectObject(hdc_, pen);
    pen_ = old ? pen : nullptr;
    return old;
}

void WindowBatch::AddPolyline(const POINT* points, int count)
{
    if (count < 2)
        return;
    drawMarkers();  // a line over a marker's centre must stay over it
    points_.insert(points_.end(), points, points + count);
    counts_.push_back(DWORD(count));
    if (points_.size() >= BATCH_LINE_POINTS)
        drawLines();
}

void WindowBatch::AddPointMarker(int x, int y)
{
    drawLines();
    markers_.push_back(POINT{x, y});
    if (markers_.size() >= BATCH_MARKERS)
        drawMarkers();
}

void WindowBatch::Draw()
{
    drawLines();
    drawMarkers();
}

void WindowBatch::drawLines()
{
    if (counts_.empty())
        return;
    PolyPolyline(hdc_, points_.data(), counts_.data(), DWORD(counts_.size()));
    points_.clear();
    counts_.clear();
}

void WindowBatch::drawMarkers()
{
    const size_t count = markers_.size();
    if (count == 0)
        return;
    // The outlines, corner for corner as Rectangle draws them: from the top
    // right corner against the clock, back to the start.
    shapes_.clear();
    shapeCounts_.assign(count, 5);
    for (const POINT& m : markers_) {
        const POINT ring[5] = {{m.x + 1, m.y - 1}, {m.x - 1, m.y - 1}, {m.x - 1, m.y + 1}, {m.x + 1, m.y + 1},
                               {m.x + 1, m.y - 1}};
        shapes_.insert(shapes_.end(), ring, ring + 5);
    }
    PolyPolyline(hdc_, shapes_.data(), shapeCounts_.data(), DWORD(count));

    // The centres, filled with the context's brush, each a one-pixel square
    // with the pen left out. One drawn one by one would be covered by the
    // outline of any later marker beside it, and stands for any earlier
    // marker on the same pixel: walking from the last marker back, a centre
    // is kept only where no later marker lies within one pixel. The kept
    // centres are then at least two pixels apart.
    size_t slots = 16;
    while (slots < 2 * count)
        slots *= 2;
    const size_t mask = slots - 1;
    seen_.resize(slots);
    seenUsed_.assign(slots, 0);
    auto seen = [&](int x, int y) {
        const uint64_t key = pixelKey(x, y);
        for (size_t slot = keySlot(key, mask);; slot = (slot + 1) & mask) {
            if (!seenUsed_[slot])
                return false;
            if (seen_[slot] == key)
                return true;
        }
    };
    auto see = [&](int x, int y) {
        const uint64_t key = pixelKey(x, y);
        size_t slot = keySlot(key, mask);
        while (seenUsed_[slot]) {
            if (seen_[slot] == key)
                return;
            slot = (slot + 1) & mask;
        }
        seenUsed_[slot] = 1;
        seen_[slot] = key;
    };
    shapes_.clear();
    for (size_t i = count; i-- > 0;) {
        const POINT m = markers_[i];
        bool covered = false;
        for (int dy = -1; dy <= 1 && !covered; ++dy)
            for (int dx = -1; dx <= 1 && !covered; ++dx)
                covered = seen(m.x + dx, m.y + dy);
        if (!covered) {
            const POINT square[4] = {{m.x, m.y}, {m.x + 1, m.y}, {m.x + 1, m.y + 1}, {m.x, m.y + 1}};
            shapes_.insert(shapes_.end(), square, square + 4);
        }
        see(m.x, m.y);
    }
    markers_.clear();
    const size_t centres = shapes_.size() / 4;
    if (centres == 0)
        return;
    centreCounts_.assign(centres, 4);
    HGDIOBJ pen = SelectObject(hdc_, GetStockObject(NULL_PEN));
    PolyPolygon(hdc_, shapes_.data(), centreCounts_.data(), int(centres));
    if (pen)
        SelectObject(hdc_, pen);
}

namespace {

// One pass of polygon clipping: keeps the part of the polygon on the inner
// side of one edge of the window area.
int clipPolygonEdge(const WindowPos* in, int count, WindowPos* out, int axis, double limit, bool keepBelow)
{
    auto value = [axis](const WindowPos& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const WindowPos& p) { return keepBelow ? value(p) <= limit : value(p) >= limit; };
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const WindowPos& from = in[i];
        const WindowPos& to = in[(i + 1) % count];
        const bool fromIn = inside(from), toIn = inside(to);
        if (fromIn)
            out[made++] = from;
        if (fromIn != toIn) {
            const double t = (limit - value(from)) / (value(to) - value(from));
            WindowPos cut = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            (axis == 0 ? cut.x : cut.y) = limit;
            out[made++] = cut;
        }
    }
    return made;
}

}  // namespace

int WindowPolygonCorners(const WindowPos* corners, int count, POINT points[MAX_FILLED_CORNERS + 4])
{
    if (count < 3 || count > MAX_FILLED_CORNERS)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!isfinite(corners[i].x) || !isfinite(corners[i].y))
            return 0;
    // Each of the four cuts adds at most one corner.
    WindowPos a[MAX_FILLED_CORNERS + 4], b[MAX_FILLED_CORNERS + 4];
    for (int i = 0; i < count; ++i)
        a[i] = corners[i];
    int n = count;
    n = clipPolygonEdge(a, n, b, 0, -1.0, false);
    n = clipPolygonEdge(b, n, a, 0, ClientWidth, true);
    n = clipPolygonEdge(a, n, b, 1, -1.0, false);
    n = clipPolygonEdge(b, n, a, 1, ClientHeight, true);
    if (n < 3)
        return 0;
    for (int i = 0; i < n; ++i)
        points[i] = POINT{WindowCoord(a[i].x), WindowCoord(a[i].y)};
    return n;
}

void FillWindowPolygon(HDC hdc, const WindowPos* corners, int count)
{
    WindowBatch::Flush(hdc);
    POINT points[MAX_FILLED_CORNERS + 4];
    if (const int n = WindowPolygonCorners(corners, count, points))
        Polygon(hdc, points, n);
}

void ProjectPoint(PointRec* p)
{
    int16_t sx, sy;
    ProjectCoords(PointAxis(*p, HorizontalAxis), PointAxis(*p, VerticalAxis), PointAxis(*p, DepthAxis), &sx, &sy);
    p->screenX = sx;
    p->screenY = sy;
}

void UnprojectMouse(int16_t mx, int16_t my, double* h, double* v, const double* depth)
{
    const int16_t dx = static_cast<int16_t>(mx - CenterX);
    const int16_t dy = static_cast<int16_t>(my - CenterY);
    if (PerspectiveView && FrontView) {
        // The same divisor as the forward projection, including its stand-in
        // for the eye plane and its mirror behind the eye.
        double D = PerspectiveDistance + *depth + ViewOffsetD;
        if (D == 0.0)
            D = 1.0;
        double k = PerspectiveDistance / D;
        if (D < 0.0)
            k = -k;
        if (k != 0.0) {
            *h = dx / k * ViewScale - ViewOffsetH;
            *v = -dy * AspectRatio / k * ViewScale - ViewOffsetV;
            return;
        }
    }
    *h = dx * ViewScale - ViewOffsetH;
    *v = -dy * AspectRatio * ViewScale - ViewOffsetV;
}

void RotatePair(double a, double b, double c, double d, double* p, double* q)
{
    const double oldP = *p;
    const double oldQ = *q;
    *p = oldP * a + oldQ * c;
    *q = oldP * b + oldQ * d;
}

namespace {

void setView(uint8_t front, uint8_t top, uint8_t side, int16_t h, int16_t v, int16_t d)
{
    FrontView = front;
    TopView = top;
    SideView = side;
    HorizontalAxis = h;
    VerticalAxis = v;
    DepthAxis = d;
    UpdateViewOffsets();
}

// Between the scene's x, y and z and the view's horizontal, vertical and
// depth: each view swaps at most two axes, so the one mapping serves both
// ways.
void swapViewAxes(double* first, double* second, double* third)
{
    if (FrontView)
        return;
    if (SideView)
        std::swap(*first, *third);
    else if (TopView)
        std::swap(*second, *third);
}

}  // namespace

void SetFrontView() { setView(1, 0, 0, 0, 1, 2); }
void SetTopView() { setView(0, 1, 0, 0, 2, 1); }
void SetSideView() { setView(0, 0, 1, 2, 1, 0); }

void UpdateViewOffsets()
{
    // Until a view is chosen there are no view axes to place the centre on.
    if (!FrontView && !SideView && !TopView)
        return;
    double h = ViewCenter[2], v = ViewCenter[1], d = -ViewCenter[0];
    swapViewAxes(&h, &v, &d);
    ViewOffsetH = h;
    ViewOffsetV = v;
    ViewOffsetD = d;
}

void ResetViewCenter()
{
    ViewCenter[0] = ViewCenter[1] = ViewCenter[2] = 0.0;
    ViewOffsetH = ViewOffsetV = ViewOffsetD = 0.0;
}

void BuildViewTables(HWND)
{
    for (int k = 0; k < 16; ++k) {
        const double theta = k * CircleStep;
        UnitCircle[k][0] = cos(theta);
        UnitCircle[k][1] = sin(theta);
        UnitCircle[k][2] = 0.0;
        AspectCircle[k][0] = cos(theta);
        AspectCircle[k][1] = sin(theta) / AspectRatio;
        AspectCircle[k][2] = 0.0;
    }
    for (int i = 0; i < 8; ++i) {
        const double phi = i * CircleStep;
        for (int j = 0; j < 17; ++j) {
            const double theta = j * CircleStep;
            SphereMeridians[i][j][0] = sin(theta) * sin(phi);
            SphereMeridians[i][j][1] = cos(theta);
            SphereMeridians[i][j][2] = sin(theta) * cos(phi);
        }
    }
    CenterX = static_cast<int16_t>(ClientWidth / 2);
    CenterY = static_cast<int16_t>(ClientHeight / 2);
}

void MouseSceneCoordinates(double* x, double* y, double* z)
{
    *x = MouseScenePos[MOUSE_HORIZONTAL];
    *y = MouseScenePos[MOUSE_VERTICAL];
    *z = MouseScenePos[MOUSE_DEPTH];
    swapViewAxes(x, y, z);
}

void DrawPointIcon(HDC hdc, const char* name, const PointRec& at)
{
    WindowBatch::Flush(hdc);
    HBITMAP bitmap = LoadBitmapA(AppInstance, name);
    if (!bitmap)
        return;
    constexpr int HALF = 16;
    DrawBitmap(hdc, bitmap, at.screenX - HALF, at.screenY - HALF, SRCINVERT);
    DeleteObject(bitmap);
}
