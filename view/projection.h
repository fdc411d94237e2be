// View state: which view is shown, how scene coordinates map to window
// pixels, and the circle tables the wireframes are drawn from.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <vector>

struct PointRec;

extern uint8_t FrontView, TopView, SideView;  // exactly one is 1
extern uint8_t PerspectiveView;               // 1 while the camera view is shown
extern int16_t HorizontalAxis, VerticalAxis, DepthAxis;  // 0 x, 1 y, 2 z
extern double ViewScale;            // scene units per pixel
extern double PerspectiveDistance;  // eye distance of the camera view
extern double AspectRatio;
extern int16_t ClientWidth, ClientHeight;
extern int16_t CenterX, CenterY;
extern double ViewCenter[3];
extern double ViewOffsetH, ViewOffsetV, ViewOffsetD;
extern double MouseScenePos[3];  // depth, vertical, horizontal

// Indices into MouseScenePos.
constexpr int MOUSE_DEPTH = 0;
constexpr int MOUSE_VERTICAL = 1;
constexpr int MOUSE_HORIZONTAL = 2;

constexpr double DEFAULT_ASPECT_RATIO = 1.2062726176115803;
constexpr double DEFAULT_VIEW_SCALE = 0.8;
constexpr double DEFAULT_PERSPECTIVE_DISTANCE = 650.0;
constexpr double CircleStep = 0.3926990875;  // close to, not exactly, pi/8

extern double UnitCircle[16][3];
extern double AspectCircle[16][3];
extern double SphereMeridians[8][17][3];

// The farthest a window coordinate may lie from the window origin. GDI
// coordinates beyond it wrap or overflow in 16-bit paths.
constexpr double WINDOW_COORD_LIMIT = 32000.0;

// The one conversion of a double to a window coordinate: NaN counts as 0,
// values beyond +-WINDOW_COORD_LIMIT are clamped while still a double, and
// only then is the value truncated toward zero.
int WindowCoord(double value);

// A point's coordinate by axis number (0 x, 1 y, 2 z).
double& PointAxis(PointRec& p, int axis);
double PointAxis(const PointRec& p, int axis);

// View coordinates (already picked by axis) to window pixels. In the
// orthographic views a zero ViewScale is replaced by 1 for good.
void ProjectCoords(double h, double v, double depth, int16_t* sx, int16_t* sy);

// A window position while still a double: where a line or shape vertex
// really lies, however far outside the window.
struct WindowPos {
    double x, y;
};
// What ProjectCoords gives, before the clamp: the pixel distance from the
// centre truncated toward zero, plus the centre.
WindowPos ProjectExact(double h, double v, double depth);
// The same for a point, by view axis: where ProjectPoint would put it.
WindowPos ProjectPointExact(const PointRec& p);
// Cuts the segment a-b to the client area and one pixel around it, in
// doubles, so that the part in the window keeps its true direction; false
// when no part of it is in the window or an end is not a finite number.
bool ClipToWindow(WindowPos* a, WindowPos* b);
// True when every point is a finite number within the area that ClipToWindow
// and FillWindowPolygon cut to, so that neither of them cuts anything.
bool InsideClipArea(const WindowPos* points, int count);
// The polyline through the points with the current pen, each segment
// clipped to the window before its ends become integers. Each run of
// joined segments is one Polyline call, or joins the batch open on hdc.
void DrawWindowPolyline(HDC hdc, const WindowPos* points, int count);

// Draws the picture as it was drawn before strokes were batched: one call
// per segment (MoveToEx, LineTo), per pen selection and per point marker,
// and in the renders a pen and a brush made for every face. Only the tests
// set it, to draw the reference that the batched picture must equal byte for
// byte.
extern bool UnbatchedDrawing;

// While a WindowBatch is open on a device context, the clipped polylines of
// DrawWindowPolyline and the point markers of AddPointMarker drawn into it
// are gathered, and drawn a pen at a time: the lines with one PolyPolyline,
// the markers with one PolyPolyline of their outlines and one PolyPolygon of
// their centres. The batch opens only in the plain copy mode (R2_COPYPEN,
// GM_COMPATIBLE, MM_TEXT), where the order of strokes of one pen cannot show
// except where a marker's centre meets a later marker's outline: that
// centre is left out, as the later outline covers it. Everything gathered is
// drawn before the pen changes (UsePen), before anything else is drawn
// into the context (Flush) and when the batch closes. XOR drawing is never
// batched, nor anything while a render runs.
class WindowBatch {
public:
    explicit WindowBatch(HDC hdc);
    ~WindowBatch();
    WindowBatch(const WindowBatch&) = delete;
    WindowBatch& operator=(const WindowBatch&) = delete;

    // The batch open on hdc, or null.
    static WindowBatch* OpenOn(HDC hdc);
    // Draws what the open batch on hdc holds, if there is one.
    static void Flush(HDC hdc);

    // Selects the pen, unless the batch knows it is selected already, and
    // returns the pen it replaced.
    HGDIOBJ UsePen(HGDIOBJ pen);
    void AddPolyline(const POINT* points, int count);
    // What Rectangle (x - 1, y - 1, x + 2, y + 2) draws with the pen and the
    // brush of the context.
    void AddPointMarker(int x, int y);
    void Draw();

private:
    void drawLines();
    void drawMarkers();

    HDC hdc_;
    bool open_;
    HGDIOBJ pen_;  // the pen known to be selected, or null
    std::vector<POINT> points_;
    std::vector<DWORD> counts_;
    std::vector<POINT> markers_;
    // Scratch of drawMarkers, kept to spare an allocation per pen.
    std::vector<POINT> shapes_;
    std::vector<DWORD> shapeCounts_;
    std::vector<INT> centreCounts_;
    std::vector<uint64_t> seen_;
    std::vector<uint8_t> seenUsed_;
};
// The filled polygon (at most MAX_FILLED_CORNERS corners) with the current
// pen and brush, cut to the same area as ClipToWindow first; nothing when a
// corner is not a finite number.
constexpr int MAX_FILLED_CORNERS = 8;
void FillWindowPolygon(HDC hdc, const WindowPos* corners, int count);
// The integer corners FillWindowPolygon hands to Polygon, and their count;
// 0 when it draws nothing.
int WindowPolygonCorners(const WindowPos* corners, int count, POINT points[MAX_FILLED_CORNERS + 4]);
// Draws the 32 x 32 bitmap resource `name` centred on the point's cached
// screen place, XOR-ed so that drawing it again takes it away.
void DrawPointIcon(HDC hdc, const char* name, const PointRec& at);
// Projects a point into its cached screenX, screenY.
void ProjectPoint(PointRec* p);
// The view coordinates of window pixel (mx, my) on the plane of `depth`.
void UnprojectMouse(int16_t mx, int16_t my, double* h, double* v, const double* depth);
// (p, q) := (p a + q c, p b + q d), from the old values.
void RotatePair(double a, double b, double c, double d, double* p, double* q);

void SetFrontView();
void SetTopView();
void SetSideView();
// Derives ViewOffsetH, V, D from ViewCenter for the view shown.
void UpdateViewOffsets();
void ResetViewCenter();

// Fills the circle tables and the window centre from the client size.
void BuildViewTables(HWND hwnd);

// MouseScenePos in scene axes.
void MouseSceneCoordinates(double* x, double* y, double* z);
