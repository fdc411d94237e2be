// Wireframes of every object kind, the point markers and the 3D cursor,
// drawn from the window positions cached by ProjectPoint.
#pragma once

#include <stdint.h>
#include <windows.h>

struct PointRec;
struct WindowPos;
union ObjectRec;

// The point indices of the object last drawn by DrawObject: the three
// corners of a triangle or parallelogram, else the centre three times.
extern int32_t DrawnVertices[3];

// Selects the one-pixel pen of a palette colour (clamped to 0..15) and
// returns the pen it replaced.
HGDIOBJ SelectColorPen(HDC hdc, int16_t colour);

// Draws nothing for a null object, a kind outside 1..7 or an object whose
// point references lie outside the scene.
void DrawObject(HDC hdc, const ObjectRec* o, int16_t colour);
// The window outline a triangle or parallelogram is drawn along: its
// corners (3 or 4) and the first again after them. 0 for any other object
// and for a face whose point references lie outside the scene.
int FaceOutline(const ObjectRec* o, WindowPos outline[5]);
void DrawPointMarker(HDC hdc, const PointRec* p, int16_t colour);
void DrawCursorCross(HDC hdc, int16_t colour);
void DrawObjectWithVertices(HDC hdc, const ObjectRec* o, int16_t objectColour, int16_t pointColour);
void DrawObjectSelected(HDC hdc, const ObjectRec* o);
void DrawMarkedObjects(HDC hdc, int16_t colour);
void DrawActivePoints(HDC hdc, int16_t colour);

void DrawCircle2D(HDC hdc, double cx, double cy, double r, int16_t colour);
void DrawSphere3D(HDC hdc, const ObjectRec* sphere, int16_t colour);
void DrawAnnulus(HDC hdc, const ObjectRec* annulus, int16_t colour);
void DrawSuperquadric(HDC hdc, const ObjectRec* sq, int16_t colour);
void DrawWaveGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour);
void DrawLampGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour);

// While a render draws its sorted faces into one device context: the pen
// and the brush of each grey of the quick render are made once, a pen or a
// brush is selected only when it changes, and a hidden-line face that lies
// wholly within the window is one Polygon in the outline's colour (its
// outline would be drawn over the polygon's own edges). When it closes,
// the pen and the brush that were selected are selected again and what it
// made is deleted. It stays closed while UnbatchedDrawing is set.
class FaceFillSession {
public:
    explicit FaceFillSession(HDC hdc);
    ~FaceFillSession();
    FaceFillSession(const FaceFillSession&) = delete;
    FaceFillSession& operator=(const FaceFillSession&) = delete;

    // The session open on hdc, or null.
    static FaceFillSession* OpenOn(HDC hdc);
    // Draws the face as the render that runs draws it; false when it leaves
    // the face to the plain drawing, after which it forgets what it selected.
    bool DrawFace(const WindowPos* outline, int corners, int16_t colour);

private:
    static constexpr int GREYS = 256;  // the entries of the render's palette
    void selectPen(HGDIOBJ pen);
    void selectBrush(HGDIOBJ brush);

    HDC hdc_;
    bool open_;
    HGDIOBJ pen_, brush_;            // selected by the session, or null
    HGDIOBJ startPen_, startBrush_;  // selected when it opened
    HPEN greyPens_[GREYS];
    HBRUSH greyBrushes_[GREYS];
};
