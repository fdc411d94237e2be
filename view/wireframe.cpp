/*
 * Draws scene objects as wireframes on a window device context. drawObject checks an object's
 * point references, stores them in DrawnVertices and dispatches by kind to face, annulus,
 * superquadric or round-glyph drawing; the public wrappers add vertex markers or choose selected
 * and deselected colours. Shapes are projected from exact scene positions, while point markers use
 * each point's cached screen position. PointCloud turns lines into single pixels, and
 * HiddenLineBusy and QuickRenderBusy turn faces into filled polygons. A FaceFillSession, only one
 * open at a time, keeps pens and brushes selected across faces on one context and restores the
 * starting ones when destroyed.
 */
#include "view/wireframe.h"

#include <math.h>

#include "platform/services.h"
#include "scene/util.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/toolstate.h"

// The references of the last object drawObject accepted. Face and round drawing read them instead
// of their own, so they are valid only inside drawObject; round kinds hold the centre in all three
// slots.
int32_t DrawnVertices[3] = {0, 0, 0};

namespace {

// The record of a point index, or null when the index lies outside the
// scene: the reserved points -3..-1 and the user points 0..LastPoint.
const PointRec* scenePoint(int32_t index)
{
    if (!PointTable || index < PT_CURSOR || index > LastPoint)
        return nullptr;
    // Null as well for an empty slot.
    return PointTable[index];
}

// The palette entry whose pen draws a colour: clamped to the palette.
int16_t paletteColour(int16_t colour)
{
    // Example: -5 gives 0 and PALETTE_SIZE + 3 gives PALETTE_SIZE - 1.
    if (colour < 0)
        return 0;
    if (colour >= PALETTE_SIZE)
        return PALETTE_SIZE - 1;
    return colour;
}

COLORREF pixelColour(int16_t colour)
{
    // Black while there is no colour table; the index is clamped like the pen's.
    if (!ColorTable)
        return RGB(0, 0, 0);
    if (colour < 0)
        colour = 0;
    if (colour >= PALETTE_SIZE)
        colour = PALETTE_SIZE - 1;
    return ColorTable[colour];
}

// Shapes are drawn from where their vertices really lie (ProjectExact), not
// from the clamped positions cached in the points: a vertex far outside the
// window would otherwise pull every line through it off its true direction.

// Scene coordinates to a window position, by view axis.
WindowPos projectScene(const double scene[3])
{
    // The axis indices choose the scene coordinates, so any scene axis can serve as depth.
    return ProjectExact(scene[HorizontalAxis], scene[VerticalAxis], scene[DepthAxis]);
}

void plotPixel(HDC hdc, const WindowPos& at, COLORREF pixel)
{
    WindowBatch::Flush(hdc);
    // A position with an infinite or NaN coordinate plots nothing.
    if (isfinite(at.x) && isfinite(at.y))
        SetPixel(hdc, WindowCoord(at.x), WindowCoord(at.y), pixel);
}

// A connected line through the points, or with PointCloud on the pixels
// at the points it would join.
void strokeLine(HDC hdc, const WindowPos* points, int count, COLORREF pixel)
{
    // Each listed position is plotted once. Callers drop the closing repeat of the first point
    // here, so the start pixel is not set twice.
    if (PointCloud) {
        for (int i = 0; i < count; ++i)
            plotPixel(hdc, points[i], pixel);
        return;
    }
    DrawWindowPolyline(hdc, points, count);
}

void rotateFrame(double v[3], double rx, double ry, double rz)
{
    const double angles[3] = {rx, ry, rz};
    // The same planes and order as RotateActive's point turns; angles are in radians.
    static const int planes[3][2] = {{2, 1}, {0, 2}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        const double cs = cos(angles[i]);
        const double sn = sin(angles[i]);
        RotatePair(cs, sn, -sn, cs, &v[planes[i][0]], &v[planes[i][1]]);
    }
}

double signedPower(double t, double e)
{
    // The power is taken of the magnitude because pow of a negative base with a fractional
    // exponent is NaN. The sign is then restored: t = -0.5 and e = 2 give -0.25.
    const double magnitude = pow(fabs(t), e);
    return t < 0.0 ? -magnitude : magnitude;
}

// The point references of a drawable object, or false when its kind is
// unknown or a reference lies outside the scene.
bool objectVertices(const ObjectRec* o, int32_t refs[3])
{
    if (!o)
        return false;
    switch (o->header.kind) {
    case OBJ_POLYGON:
        refs[0] = o->polygon.pointA;
        refs[1] = o->polygon.pointB;
        refs[2] = o->polygon.pointC;
        break;
    case OBJ_PARALLELOGRAM:
        refs[0] = o->parallelogram.pointA;
        refs[1] = o->parallelogram.pointB;
        refs[2] = o->parallelogram.pointC;
        break;
    case OBJ_SPHERE:
        refs[0] = refs[1] = refs[2] = o->sphere.center;
        break;
    case OBJ_ANNULUS:
        refs[0] = refs[1] = refs[2] = o->annulus.center;
        break;
    case OBJ_SUPERQUADRIC:
        refs[0] = refs[1] = refs[2] = o->superq.center;
        break;
    case OBJ_WAVESOURCE:
        refs[0] = refs[1] = refs[2] = o->wave.center;
        break;
    case OBJ_LIGHTSOURCE:
        refs[0] = refs[1] = refs[2] = o->light.center;
        break;
    default:
        return false;
    }
    // After this check, callers may dereference scenePoint for every reference.
    for (int i = 0; i < 3; ++i)
        if (!scenePoint(refs[i]))
            return false;
    return true;
}

// The outline runs B, C, A, B; a parallelogram has its fourth corner
// D = B - A + C between B and C.
int faceOutline(const ObjectRec* o, const int32_t refs[3], WindowPos outline[5])
{
    const PointRec& pA = *scenePoint(refs[0]);
    const PointRec& pB = *scenePoint(refs[1]);
    const PointRec& pC = *scenePoint(refs[2]);
    int corners = 0;
    outline[corners++] = ProjectPointExact(pB);
    if (o->header.kind == OBJ_PARALLELOGRAM) {
        double d[3];
        for (int axis = 0; axis < 3; ++axis)
            d[axis] = PointAxis(pB, axis) - PointAxis(pA, axis) + PointAxis(pC, axis);
        outline[corners++] = projectScene(d);
    }
    outline[corners++] = ProjectPointExact(pC);
    outline[corners++] = ProjectPointExact(pA);
    // The closing repeat lets a closed polyline use corners + 1 points.
    outline[corners] = outline[0];
    return corners;
}

void drawFaceKind(HDC hdc, const ObjectRec* o, int16_t colour)
{
    WindowPos outline[5];
    const int corners = faceOutline(o, DrawnVertices, outline);

    // An open session draws first; when DrawFace declines, the plain drawing below runs instead.
    if (HiddenLineBusy || QuickRenderBusy) {
        FaceFillSession* session = FaceFillSession::OpenOn(hdc);
        if (session && session->DrawFace(outline, corners, colour))
            return;
    }
    SelectColorPen(hdc, colour);
    // The background fill with the black pen covers earlier lines inside the face, and the outline
    // is then drawn in the colour.
    if (HiddenLineBusy) {
        if (PenTable)
            SelectObject(hdc, PenTable[BLACK]);
        HGDIOBJ oldBrush = BrushTable ? SelectObject(hdc, BrushTable[BACKGROUNDCOLOR]) : nullptr;
        FillWindowPolygon(hdc, outline, corners);
        if (oldBrush)
            SelectObject(hdc, oldBrush);
        SelectColorPen(hdc, colour);
        DrawWindowPolyline(hdc, outline, corners + 1);
    } else if (QuickRenderBusy) {
        // A pen and brush are made for this face alone and deleted only after the old ones are
        // selected back, since GDI cannot delete a selected object.
        HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(colour));
        HBRUSH brush = CreateSolidBrush(PALETTEINDEX(colour));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, brush);
        FillWindowPolygon(hdc, outline, corners);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    } else if (PointCloud) {
        // Without the closing point, the first corner is plotted once.
        strokeLine(hdc, outline, corners, pixelColour(colour));
    } else {
        DrawWindowPolyline(hdc, outline, corners + 1);
    }
}

void drawRoundKind(HDC hdc, const ObjectRec* o, int16_t colour)
{
    double r1, r2;
    switch (o->header.kind) {
    case OBJ_SPHERE:
        r1 = r2 = o->sphere.radius;
        break;
    case OBJ_WAVESOURCE:
        r1 = o->wave.crestDistance;
        r2 = o->wave.propagation;
        break;
    default:
        // Only light sources reach this branch, since objectVertices admits spheres, wave sources
        // and light sources as the round kinds.
        r1 = o->light.fallOff;
        r2 = o->light.radius;
        break;
    }
    const PointRec& centre = *scenePoint(DrawnVertices[0]);
    const WindowPos at = ProjectPointExact(centre);
    const double sx = at.x;
    const double sy = at.y;

    double s1, s2;
    if (PerspectiveView && FrontView) {
        const double depth = PointAxis(centre, DepthAxis) + ViewOffsetD + PerspectiveDistance;
        // Example: PerspectiveDistance 100 and depth 200 give k = 0.5, so radius 10 at ViewScale 2
        // draws as 2.5. A depth of 0 keeps k at 1 rather than dividing by zero.
        const double k = depth == 0.0 ? 1.0 : PerspectiveDistance / depth;
        s1 = k * r1 / ViewScale;
        s2 = k * r2 / ViewScale;
    } else {
        s1 = r1 / ViewScale;
        s2 = r2 / ViewScale;
    }

    switch (o->header.kind) {
    case OBJ_SPHERE:
        // In front perspective a sphere is drawn as a meridian mesh from scene positions;
        // otherwise it is a flat ring of the window radius s1.
        if (PerspectiveView && FrontView)
            DrawSphere3D(hdc, o, colour);
        else
            DrawCircle2D(hdc, sx, sy, s1, colour);
        break;
    case OBJ_WAVESOURCE:
        DrawWaveGlyph(hdc, sx, sy, s1, s2, colour);
        break;
    default:
        DrawLampGlyph(hdc, sx, sy, s1, s2, colour);
        break;
    }
}

// The 16-gon of radius r around (x, y), flattened like the projection.
void aspectRing(double x, double y, double r, double ring[16][2])
{
    for (int k = 0; k < 16; ++k) {
        ring[k][0] = x + AspectCircle[k][0] * r;
        ring[k][1] = y + AspectCircle[k][1] * r;
    }
}

void closedRing(HDC hdc, const double ring[16][2], COLORREF pixel)
{
    WindowPos points[17];
    for (int k = 0; k < 16; ++k)
        points[k] = WindowPos{ring[k][0], ring[k][1]};
    // The repeat closes the line; PointCloud uses only the 16 distinct points.
    points[16] = points[0];
    strokeLine(hdc, points, PointCloud ? 16 : 17, pixel);
}

// Draws an object if it can be drawn; false when nothing was drawn.
bool drawObject(HDC hdc, const ObjectRec* o, int16_t colour)
{
    int32_t refs[3];
    // An object that fails the check leaves DrawnVertices as it was.
    if (!objectVertices(o, refs))
        return false;
    DrawnVertices[0] = refs[0];
    DrawnVertices[1] = refs[1];
    DrawnVertices[2] = refs[2];
    switch (o->header.kind) {
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        drawFaceKind(hdc, o, colour);
        break;
    case OBJ_ANNULUS:
        DrawAnnulus(hdc, o, colour);
        break;
    case OBJ_SUPERQUADRIC:
        DrawSuperquadric(hdc, o, colour);
        break;
    default:
        drawRoundKind(hdc, o, colour);
        break;
    }
    return true;
}

}  // namespace

HGDIOBJ SelectColorPen(HDC hdc, int16_t colour)
{
    // Returns the previously selected pen, through the batch when one is open on the context, or
    // null when there is no pen table.
    if (!PenTable)
        return nullptr;
    const HGDIOBJ pen = PenTable[paletteColour(colour)];
    if (WindowBatch* batch = WindowBatch::OpenOn(hdc))
        return batch->UsePen(pen);
    return SelectObject(hdc, pen);
}

void DrawObject(HDC hdc, const ObjectRec* o, int16_t colour) { drawObject(hdc, o, colour); }

int FaceOutline(const ObjectRec* o, WindowPos outline[5])
{
    int32_t refs[3];
    // Returns 0 for non-faces and invalid references, otherwise 3 or 4 corners.
    if (!o || (o->header.kind != OBJ_POLYGON && o->header.kind != OBJ_PARALLELOGRAM) || !objectVertices(o, refs))
        return 0;
    return faceOutline(o, refs, outline);
}

void DrawPointMarker(HDC hdc, const PointRec* p, int16_t colour)
{
    if (!p)
        return;
    // Markers use the point's cached screen position, not an exact projection.
    if (PointCloud) {
        WindowBatch::Flush(hdc);
        SetPixel(hdc, p->screenX, p->screenY, pixelColour(colour));
        return;
    }
    SelectColorPen(hdc, colour);
    if (WindowBatch* batch = WindowBatch::OpenOn(hdc))
        batch->AddPointMarker(p->screenX, p->screenY);
    else
        Rectangle(hdc, p->screenX - 1, p->screenY - 1, p->screenX + 2, p->screenY + 2);
}

void DrawCursorCross(HDC hdc, int16_t colour)
{
    const PointRec* cursor = scenePoint(PT_CURSOR);
    if (!cursor)
        return;
    SelectColorPen(hdc, colour);
    const double h = PointAxis(*cursor, HorizontalAxis);
    const double v = PointAxis(*cursor, VerticalAxis);
    const double d = PointAxis(*cursor, DepthAxis);
    // The arms reach 5 scene units each way along the view axes at the cursor's depth, so the
    // cross grows with the zoom.
    const WindowPos across[2] = {ProjectExact(h - 5.0, v, d), ProjectExact(h + 5.0, v, d)};
    const WindowPos upright[2] = {ProjectExact(h, v - 5.0, d), ProjectExact(h, v + 5.0, d)};
    const COLORREF pixel = pixelColour(colour);
    strokeLine(hdc, across, 2, pixel);
    strokeLine(hdc, upright, 2, pixel);
}

void DrawObjectWithVertices(HDC hdc, const ObjectRec* o, int16_t objectColour, int16_t pointColour)
{
    if (!drawObject(hdc, o, objectColour))
        return;
    const bool face = o->header.kind == OBJ_POLYGON || o->header.kind == OBJ_PARALLELOGRAM;
    // Faces mark their three corners and the other kinds their centre once.
    for (int i = 0; i < (face ? 3 : 1); ++i)
        DrawPointMarker(hdc, scenePoint(DrawnVertices[i]), pointColour);
}

void DrawObjectSelected(HDC hdc, const ObjectRec* o)
{
    if (!o || !drawObject(hdc, o, o->header.active ? SELECTEDOBJECTCOLOR : DESELECTEDOBJECTCOLOR))
        return;
    const bool face = o->header.kind == OBJ_POLYGON || o->header.kind == OBJ_PARALLELOGRAM;
    for (int i = 0; i < (face ? 3 : 1); ++i) {
        const PointRec* p = scenePoint(DrawnVertices[i]);
        // Each vertex takes its colour from its own active flag, independent of the object's.
        DrawPointMarker(hdc, p, p->active ? SELECTEDPOINTCOLOR : DESELECTEDPOINTCOLOR);
    }
}

void DrawMarkedObjects(HDC hdc, int16_t colour)
{
    if (!ObjectTable)
        return;
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i] && ObjectTable[i]->header.active)
            DrawObject(hdc, ObjectTable[i], colour);
}

void DrawActivePoints(HDC hdc, int16_t colour)
{
    if (!PointTable)
        return;
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (PointTable[i] && PointTable[i]->active)
            DrawPointMarker(hdc, PointTable[i], colour);
}

void DrawCircle2D(HDC hdc, double cx, double cy, double r, int16_t colour)
{
    double ring[16][2];
    aspectRing(cx, cy, r, ring);
    SelectColorPen(hdc, colour);
    closedRing(hdc, ring, pixelColour(colour));
}

void DrawSphere3D(HDC hdc, const ObjectRec* sphere, int16_t colour)
{
    int32_t refs[3];
    // The check also ensures refs[0] is a valid centre when the sphere is drawn from a caller
    // other than drawObject.
    if (!objectVertices(sphere, refs) || sphere->header.kind != OBJ_SPHERE)
        return;
    const PointRec& c = *scenePoint(refs[0]);
    const double r = sphere->sphere.radius;
    const double ch = PointAxis(c, HorizontalAxis);
    const double cv = PointAxis(c, VerticalAxis);
    const double cd = PointAxis(c, DepthAxis);
    WindowPos S[8][17];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 17; ++j) {
            const double* m = SphereMeridians[i][j];
            // SphereMeridians holds 8 meridians of 17 unit-sphere positions, scaled by the radius
            // around the centre.
            S[i][j] = ProjectExact(ch + m[0] * r, cv + m[1] * r, cd + m[2] * r);
        }

    SelectColorPen(hdc, colour);
    const COLORREF pixel = pixelColour(colour);
    for (int i = 0; i < 8; ++i)
        strokeLine(hdc, S[i], 17, pixel);
    if (PointCloud)
        return;  // the parallels join the same vertices
    // Each ring passes through both halves of every meridian at its latitude.
    for (int j = 0; j < 8; ++j) {
        WindowPos ring[17];
        for (int i = 0; i < 8; ++i) {
            // Example: ring 3 takes column 3 of the eight meridians, then column 13.
            ring[i] = S[i][j];
            ring[8 + i] = S[i][16 - j];
        }
        ring[16] = ring[0];
        DrawWindowPolyline(hdc, ring, 17);
    }
}

void DrawAnnulus(HDC hdc, const ObjectRec* annulus, int16_t colour)
{
    int32_t refs[3];
    if (!objectVertices(annulus, refs) || annulus->header.kind != OBJ_ANNULUS)
        return;
    const PointRec& c = *scenePoint(refs[0]);
    const AnnulusRec& a = annulus->annulus;
    const double centre[3] = {c.x, c.y, c.z};
    WindowPos ring1[17], ring2[17];
    for (int k = 0; k < 16; ++k) {
        // Each unit-circle direction is turned by the annulus angles, then scaled to each radius
        // around the centre in scene axes.
        double u[3] = {UnitCircle[k][0], UnitCircle[k][1], UnitCircle[k][2]};
        rotateFrame(u, a.rotX, a.rotY, a.rotZ);
        double v1[3], v2[3];
        for (int axis = 0; axis < 3; ++axis) {
            v1[axis] = u[axis] * a.radius1 + centre[axis];
            v2[axis] = u[axis] * a.radius2 + centre[axis];
        }
        ring1[k] = projectScene(v1);
        ring2[k] = projectScene(v2);
    }
    ring1[16] = ring1[0];
    ring2[16] = ring2[0];
    SelectColorPen(hdc, colour);
    const COLORREF pixel = pixelColour(colour);
    strokeLine(hdc, ring1, PointCloud ? 16 : 17, pixel);
    strokeLine(hdc, ring2, PointCloud ? 16 : 17, pixel);
}

void DrawSuperquadric(HDC hdc, const ObjectRec* sq, int16_t colour)
{
    int32_t refs[3];
    if (!objectVertices(sq, refs) || sq->header.kind != OBJ_SUPERQUADRIC)
        return;
    const PointRec& c = *scenePoint(refs[0]);
    const SuperQuadricRec& q = sq->superq;
    const double scale[3] = {q.scaleX, q.scaleY, q.scaleZ};
    const double centre[3] = {c.x, c.y, c.z};
    WindowPos S[16][16];
    for (int i = 0; i < 16; ++i) {
        // Rows start at -3.1415927 and step by CircleStep; columns start one step later.
        const double eta = -3.1415927 + i * CircleStep;
        const double ce = signedPower(cos(eta), q.eps0);
        const double se = signedPower(sin(eta), q.eps0);
        for (int j = 0; j < 16; ++j) {
            const double omega = -3.1415927 + (j + 1) * CircleStep;
            double g[3] = {ce * signedPower(cos(omega), q.eps1), ce * signedPower(sin(omega), q.eps1), se};
            rotateFrame(g, q.rotX, q.rotY, q.rotZ);
            for (int axis = 0; axis < 3; ++axis)
                g[axis] = g[axis] * scale[axis] + centre[axis];
            S[i][j] = projectScene(g);
        }
    }

    SelectColorPen(hdc, colour);
    const COLORREF pixel = pixelColour(colour);
    // Only the rows are plotted because the columns join the same vertices.
    if (PointCloud) {
        for (int i = 0; i < 16; ++i)
            strokeLine(hdc, S[i], 16, pixel);
        return;
    }
    // An open grid: rows and columns are not joined back to their start.
    for (int i = 0; i < 16; ++i)
        DrawWindowPolyline(hdc, S[i], 16);
    for (int j = 0; j < 16; ++j) {
        WindowPos column[16];
        for (int i = 0; i < 16; ++i)
            column[i] = S[i][j];
        DrawWindowPolyline(hdc, column, 16);
    }
}

void DrawWaveGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour)
{
    double crest[16][2], rim[16][2];
    aspectRing(x, y, a, crest);
    aspectRing(x, y, b, rim);
    SelectColorPen(hdc, colour);
    const COLORREF pixel = pixelColour(colour);
    const WindowPos centre = {x, y};
    WindowPos A[16];
    for (int k = 0; k < 16; ++k)
        A[k] = WindowPos{crest[k][0], crest[k][1]};

    if (PointCloud) {
        plotPixel(hdc, centre, pixel);
        strokeLine(hdc, A, 16, pixel);
    } else {
        // A fan of 16 spokes with the crest rim.
        const WindowPos first[2] = {centre, A[0]};
        DrawWindowPolyline(hdc, first, 2);
        // Each spoke runs A[k], A[k+1], centre. With the first line to A[0] and the last edge from
        // A[15], the rim of the crest is closed.
        for (int k = 0; k < 15; ++k) {
            const WindowPos spoke[3] = {A[k], A[k + 1], centre};
            DrawWindowPolyline(hdc, spoke, 3);
        }
        const WindowPos last[2] = {A[15], A[0]};
        DrawWindowPolyline(hdc, last, 2);
    }
    closedRing(hdc, rim, pixel);
}

void DrawLampGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour)
{
    double rays[16][2], rim[16][2];
    aspectRing(x, y, a, rays);
    aspectRing(x, y, b, rim);
    SelectColorPen(hdc, colour);
    const COLORREF pixel = pixelColour(colour);
    const WindowPos centre = {x, y};
    for (int k = 0; k < 16; ++k) {
        const WindowPos ray[2] = {centre, WindowPos{rays[k][0], rays[k][1]}};
        if (PointCloud) {
            strokeLine(hdc, ray, 2, pixel);
            continue;
        }
        const double dx = fabs(rays[k][0] - x);
        const double dy = fabs(rays[k][1] - y);
        // Rays whose window length reaches 46000 are left out; the rim is still drawn.
        if (sqrt(dx * dx + dy * dy) < 46000.0)
            DrawWindowPolyline(hdc, ray, 2);
    }
    closedRing(hdc, rim, pixel);
}

namespace {

// The session now open, or null; OpenOn hands it out only for the same context.
FaceFillSession* openSession = nullptr;

}  // namespace

FaceFillSession::FaceFillSession(HDC hdc)
    : hdc_(hdc), open_(false), pen_(nullptr), brush_(nullptr), startPen_(nullptr), startBrush_(nullptr),
      greyPens_(), greyBrushes_()
{
    // A session made while UnbatchedDrawing is set, while another session is open or on a null
    // context stays closed, and its destructor does nothing.
    if (UnbatchedDrawing || openSession || !hdc)
        return;
    startPen_ = GetCurrentObject(hdc, OBJ_PEN);
    startBrush_ = GetCurrentObject(hdc, OBJ_BRUSH);
    open_ = true;
    openSession = this;
}

FaceFillSession::~FaceFillSession()
{
    if (!open_)
        return;
    // The starting objects are selected back before the grey pens and brushes are deleted, since a
    // selected GDI object cannot be deleted.
    openSession = nullptr;
    if (startPen_)
        SelectObject(hdc_, startPen_);
    if (startBrush_)
        SelectObject(hdc_, startBrush_);
    for (int i = 0; i < GREYS; ++i) {
        if (greyPens_[i])
            DeleteObject(greyPens_[i]);
        if (greyBrushes_[i])
            DeleteObject(greyBrushes_[i]);
    }
}

FaceFillSession* FaceFillSession::OpenOn(HDC hdc)
{
    return openSession && openSession->hdc_ == hdc ? openSession : nullptr;
}

void FaceFillSession::selectPen(HGDIOBJ pen)
{
    if (pen != pen_)
        pen_ = SelectObject(hdc_, pen) ? pen : nullptr;
}

void FaceFillSession::selectBrush(HGDIOBJ brush)
{
    if (brush != brush_)
        brush_ = SelectObject(hdc_, brush) ? brush : nullptr;
}

bool FaceFillSession::DrawFace(const WindowPos* outline, int corners, int16_t colour)
{
    if (HiddenLineBusy && PenTable && BrushTable) {
        const HGDIOBJ outlinePen = PenTable[paletteColour(colour)];
        selectBrush(BrushTable[BACKGROUNDCOLOR]);
        if (InsideClipArea(outline, corners)) {
            // Nothing is cut, so the outline runs over the polygon's own
            // edges, in the same directions: the polygon's edges in the
            // outline's colour are the same pixels.
            selectPen(outlinePen);
            FillWindowPolygon(hdc_, outline, corners);
        } else {
            // When the outline is cut, the fill uses the black pen and the outline is drawn
            // separately in the colour.
            selectPen(PenTable[BLACK]);
            FillWindowPolygon(hdc_, outline, corners);
            selectPen(outlinePen);
            DrawWindowPolyline(hdc_, outline, corners + 1);
        }
        return true;
    }
    // Only colours below GREYS use the cache. Each pen and brush is made once per session and
    // reused for every later face of that colour.
    if (!HiddenLineBusy && QuickRenderBusy && colour >= 0 && colour < GREYS) {
        if (!greyPens_[colour])
            greyPens_[colour] = CreatePen(PS_SOLID, 1, PALETTEINDEX(colour));
        if (!greyBrushes_[colour])
            greyBrushes_[colour] = CreateSolidBrush(PALETTEINDEX(colour));
        if (greyPens_[colour] && greyBrushes_[colour]) {
            selectPen(greyPens_[colour]);
            selectBrush(greyBrushes_[colour]);
            FillWindowPolygon(hdc_, outline, corners);
            return true;
        }
    }
    // The plain drawing selects what it needs; what was selected is no
    // longer known.
    pen_ = brush_ = nullptr;
    return false;
}
