/*
 * Reads the Lissajous dialog and builds the curve. GenerateLissajous takes count samples from
 * LissaSample and keeps the finite ones in a compacted array. It then hands them to
 * MakeLissaSpheres (a point and a sphere per sample) or to MakeLissaTube (four corner points per
 * sample from ComputeTubeSections, joined by triangles). Records go into the shared point and
 * object tables and take CurrentAttribute. A refusal from either table stops the making and leaves
 * what was made. LissaParameters is replaced only after the number and method checks pass, so a
 * refused OK keeps the previous values for the next opening.
 */
#include "dialogs/idd_liss.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

LissaParams LissaParameters = LISSA_DEFAULTS;

namespace {

constexpr const char* MODULE = "idd_liss";
// Subtracted from n before the doubling in method 4's x term.
constexpr double METHOD4_PHASE = 0.24166097692307692;
// The 16-bit range that LissaCoordinate limits every coordinate to.
constexpr double I16_MIN = -32768.0, I16_MAX = 32767.0;
// Indexed by view; LissaViewFromText matches typed text against these names.
const char* const viewNames[3] = {"X", "Y", "Z"};

// A negative exponent on a zero base gives an infinity, which GenerateLissajous drops as not
// finite.
double power(double base, int16_t exponent) { return pow(base, static_cast<double>(exponent)); }

// The two axes a section spans when it lies across the view axis.
void acrossAxes(int16_t view, int* first, int* second)
{
    *first = view == LISSA_VIEW_X ? 1 : 0;
    *second = view == LISSA_VIEW_Z ? 1 : 2;
}

double length(const double v[3]) { return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool makePoint(const double position[3])
{
    // NewPoint returns -1 when it refuses a record; the callers then stop making.
    const int32_t index = NewPoint(MainWindow);
    if (index == -1)
        return false;
    PointRec* point = PointTable[index];
    point->x = LissaCoordinate(position[0]);
    point->y = LissaCoordinate(position[1]);
    point->z = LissaCoordinate(position[2]);
    // Every new point is active, which is why GenerateLissajous ends a running transform before
    // making any.
    point->active = 1;
    return true;
}

bool makeTriangle(int32_t a, int32_t b, int32_t c)
{
    const int32_t index = NewObject(OBJ_POLYGON);
    if (index == -1)
        return false;
    PolygonRec& face = ObjectTable[index]->polygon;
    face.attribute = CurrentAttribute;
    face.pointA = a;
    face.pointB = b;
    face.pointC = c;
    // Triangles are made inactive, unlike their corner points.
    face.active = 0;
    return true;
}

void readParams(HWND dialog, LissaParams* p)
{
    p->spheres = IsRadioChecked(dialog, IDC_LISSA_SPHERE);
    p->r = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_R));
    p->a = ReadDialogDouble(dialog, IDC_LISSA_A);
    p->b = ReadDialogDouble(dialog, IDC_LISSA_B);
    p->exponent[0] = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_EXP_X));
    p->exponent[1] = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_EXP_Y));
    p->exponent[2] = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_EXP_Z));
    p->sphereRadius = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_RADIUS));
    p->count = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_COUNT));
    char view[DIALOG_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_LISSA_VIEW, view, sizeof view);
    // Text naming no view keeps the view already in p, which is the one last stored.
    p->view = LissaViewFromText(view, p->view);
    p->method = static_cast<int16_t>(ReadDialogLong(dialog, IDC_LISSA_METHOD));
}

void fill(HWND dialog)
{
    const LissaParams& p = LissaParameters;
    WriteDialogLong(dialog, IDC_LISSA_R, p.r);
    WriteDialogDouble(dialog, IDC_LISSA_A, "%1.3f", p.a);
    WriteDialogDouble(dialog, IDC_LISSA_B, "%1.3f", p.b);
    WriteDialogLong(dialog, IDC_LISSA_EXP_X, p.exponent[0]);
    WriteDialogLong(dialog, IDC_LISSA_EXP_Y, p.exponent[1]);
    WriteDialogLong(dialog, IDC_LISSA_EXP_Z, p.exponent[2]);
    WriteDialogLong(dialog, IDC_LISSA_RADIUS, p.sphereRadius);
    WriteDialogLong(dialog, IDC_LISSA_COUNT, p.count);
    // A view outside 0..2 shows as Z, the same fallback ComputeTubeSections uses for its axis.
    SetDlgItemTextA(dialog, IDC_LISSA_VIEW, viewNames[p.view >= 0 && p.view < 3 ? p.view : static_cast<int16_t>(LISSA_VIEW_Z)]);
    WriteDialogLong(dialog, IDC_LISSA_METHOD, p.method);
    CheckRadio(dialog, IDC_LISSA_SPHERE, p.spheres);
    CheckRadio(dialog, IDC_LISSA_TRIANGLE, !p.spheres);
}

// The refusal that keeps the dialog open: a formula that does not exist.
bool refused(HWND dialog, const LissaParams& p)
{
    // Only the method is checked here; the other values go through as read.
    if (p.method < LISSA_METHOD_MIN || p.method > LISSA_METHOD_MAX) {
        AppMessageBox(dialog, "Range of METHOD 1 - 5!", "INFO", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    return false;
}

void showInfo(const char* text) { AppMessageBox(MainWindow, text, "INFO", MB_OK | MB_ICONINFORMATION); }

// The store refused a record: a full table is named as the Add tools name
// it; otherwise memory ran out.
void showStoreFull(int line)
{
    // The margins tested are 4 points and 3 objects. With both tables below them, the refusal is
    // blamed on memory and reported with the given line.
    if (LastPoint >= MaxPoints - 4)
        showInfo("Maximum Points Reached!");
    else if (LastObject >= MaxObjects - 3)
        showInfo("Maximum Objects Reached!");
    else
        ShowAllocError(MODULE, line);
}

INT_PTR accept(HWND dialog)
{
    const int numbers[] = {IDC_LISSA_R,     IDC_LISSA_A,     IDC_LISSA_B,      IDC_LISSA_EXP_X, IDC_LISSA_EXP_Y,
                           IDC_LISSA_EXP_Z, IDC_LISSA_RADIUS, IDC_LISSA_COUNT, IDC_LISSA_METHOD};
    if (!DialogNumbersFit(dialog, numbers))
        return DIALOG_STAYS_OPEN;
    // Starts from the stored parameters, so a field readParams cannot read, such as an unknown
    // view text, keeps its value.
    LissaParams p = LissaParameters;
    readParams(dialog, &p);
    if (refused(dialog, p))
        return DIALOG_STAYS_OPEN;
    // Stored before generating, so the values are kept even when the curve fails for want of
    // memory.
    LissaParameters = p;
    // Only a memory failure returns 0; a full table still returns 1.
    return GenerateLissajous(p) ? 1 : 0;
}

DialogFrame lissaFrame()
{
    DialogFrame frame;
    frame.open = fill;
    frame.accept = accept;
    return frame;
}

const DialogFrame frame = lissaFrame();

}  // namespace

int16_t LissaViewFromText(const char* text, int16_t previous)
{
    // Matching ignores case, so "y" gives LISSA_VIEW_Y.
    for (int16_t view = LISSA_VIEW_X; view <= LISSA_VIEW_Z; ++view)
        if (_stricmp(text, viewNames[view]) == 0)
            return view;
    return previous;
}

bool LissaSample(const LissaParams& p, long i, double s[3])
{
    // The index itself is the curve parameter. With the defaults (method 1, r 100, exponents 1),
    // sample 0 is (0, 0, 100), because both sines of 0 are 0 and cos 0 is 1.
    const double n = static_cast<double>(i);
    const double r = p.r;
    const int16_t ex = p.exponent[0], ey = p.exponent[1], ez = p.exponent[2];
    switch (p.method) {
    case 1:
        s[0] = r * power(cos(n * p.b), ex) * sin(n * p.a);
        s[1] = r * power(sin(n * p.b), ey) * sin(n * p.a);
        s[2] = r * power(cos(n * p.a), ez);
        break;
    case 2:
        s[0] = r * power(cos(n * p.b), ex) * sin(n * p.a);
        s[1] = r * power(cos(n * p.b), ey) * cos(n * p.a);
        s[2] = r * power(sin(n * p.a), ez);
        break;
    case 3:
        s[0] = r * power(sin(n * p.b), ex) * sin(n * p.a);
        s[1] = r * power(cos(n * p.b), ey) * sin(n * p.a);
        s[2] = r * power(sin(n * p.a), ez);
        break;
    case 4: {
        // For r 102 the quarter is 25, not 25.5.
        const double quarter = p.r / 4;  // whole-number quotient, toward zero
        s[0] = quarter * power(p.a * sin(2.0 * (n - METHOD4_PHASE)), ex);
        s[1] = quarter * power(-p.b * cos(n), ey);
        s[2] = r * power(sin(n * p.a), ez);
        break;
    }
    case 5:
        s[0] = r * power(cos(n * p.a), ex) * sin(n * p.a);
        s[1] = r * power(sin(n * p.b), ey) * sin(n * p.b);
        s[2] = r * power(sin(n), ez);
        break;
    default:
        return false;
    }
    // View X swaps y and z, and view Y swaps x and y; Z and any other view leave the sample as
    // computed.
    if (p.view == LISSA_VIEW_X) {
        const double y = s[1];
        s[1] = s[2];
        s[2] = y;
    } else if (p.view == LISSA_VIEW_Y) {
        const double x = s[0];
        s[0] = s[1];
        s[1] = x;
    }
    return true;
}

double LissaCoordinate(double value)
{
    // NaN becomes 0. Otherwise -40000 becomes -32768, while 12.7 and -12.7 become 12 and -12.
    if (isnan(value))
        return 0.0;
    if (value < I16_MIN)
        value = I16_MIN;
    if (value > I16_MAX)
        value = I16_MAX;
    return trunc(value);
}

void ComputeTubeSections(const double (*samples)[3], long count, int16_t view, double (*corners)[4][3])
{
    // The corner order walks round the square, so corners c and c + 1 (and 3 and 0) are
    // neighbours; MakeLissaTube's faces depend on this order.
    static const double signs[4][2] = {{-1, -1}, {-1, +1}, {+1, +1}, {+1, -1}};
    int first, second;
    acrossAxes(view, &first, &second);
    double axis[3] = {0, 0, 0};
    // The view's unit axis, or Z for a view outside 0..2.
    axis[view >= 0 && view < 3 ? view : static_cast<int16_t>(LISSA_VIEW_Z)] = 1.0;
    for (long k = 0; k < count; ++k) {
        // One-sided at the ends, so the first and last sections face their
        // neighbour like the others.
        const double* before = samples[k > 0 ? k - 1 : k];
        // A single sample has itself on both sides, so its tangent is zero and it takes the
        // fallback square.
        const double* after = samples[k + 1 < count ? k + 1 : k];
        double tangent[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
        double u[3] = {0, 0, 0}, w[3] = {0, 0, 0};
        // u is at right angles to both the view axis and the tangent. w, made next, is at right
        // angles to the tangent and to u, so the square lies across the curve.
        cross(axis, tangent, u);
        const double t = length(tangent), lu = length(u);
        // The 1e-9 ratio treats a tangent almost along the view axis as lying along it, which
        // avoids normalising a near-zero u.
        if (t > 0.0 && lu > 1e-9 * t) {
            for (double& c : u)
                c /= lu;
            cross(tangent, u, w);
            // lw equals t, since u is a unit vector at right angles to the tangent, so this
            // division is by a positive number.
            const double lw = length(w);
            for (double& c : w)
                c /= lw;
        } else {
            // No direction, or along the view axis: the square lies across it.
            u[first] = 1.0;
            w[second] = 1.0;
        }
        for (int c = 0; c < 4; ++c)
            for (int a = 0; a < 3; ++a)
                corners[k][c][a] = samples[k][a] + LISSA_TUBE_HALF * (signs[c][0] * u[a] + signs[c][1] * w[a]);
    }
}

LissaResult MakeLissaSpheres(const double (*samples)[3], long count, int16_t radius)
{
    for (long k = 0; k < count; ++k) {
        if (!makePoint(samples[k]))
            return LISSA_STORE_FULL;
        // The centre is taken as LastPoint, read right after makePoint succeeded.
        const int32_t center = LastPoint;
        const int32_t index = NewObject(OBJ_SPHERE);
        if (index == -1)
            return LISSA_STORE_FULL;
        SphereRec& sphere = ObjectTable[index]->sphere;
        sphere.center = center;
        sphere.radius = radius;
        sphere.attribute = CurrentAttribute;
        sphere.active = 0;
        // CurrentObject follows each new sphere and ends on the last one made.
        CurrentObject = index;
    }
    return LISSA_MADE;
}

LissaResult MakeLissaTube(const double (*samples)[3], long count, int16_t view)
{
    if (count < 1)
        return LISSA_MADE;
    // Working storage for every section; it is freed as soon as the points are made, on success or
    // refusal alike.
    auto* corners = static_cast<double(*)[4][3]>(AllocZeroed(sizeof(double[4][3]) * count));
    if (!corners) {
        ShowAllocError(MODULE, __LINE__);
        return LISSA_NO_MEMORY;
    }
    ComputeTubeSections(samples, count, view, corners);
    // Corner c of sample k is expected at point first + 4k + c, since the points are made in order
    // from LastPoint + 1.
    const int32_t first = LastPoint + 1;
    bool complete = true;
    // A refused point stops both loops; the points made so far stay, and no triangle is made.
    for (long k = 0; k < count && complete; ++k)
        for (int c = 0; c < 4 && complete; ++c)
            complete = makePoint(corners[k][c]);
    free(corners);
    if (!complete)
        return LISSA_STORE_FULL;
    // Eight triangles join the sections of each pair of neighbouring samples.
    for (long k = 0; k + 1 < count; ++k) {
        const int32_t i = first + 4 * static_cast<int32_t>(k);
        // Two triangles cover each side of the square between section i..i+3 and the next section,
        // i+4..i+7, with corner c facing corner c + 4; the ends stay open. With first 10, sample 0
        // joins points 10..13 to 14..17. 500 samples give 2000 points and 3992 triangles.
        const int32_t faces[8][3] = {{i, i + 1, i + 4},     {i + 1, i + 4, i + 5}, {i + 1, i + 5, i + 6},
                                     {i + 1, i + 6, i + 2}, {i + 2, i + 6, i + 7}, {i + 2, i + 7, i + 3},
                                     {i, i + 4, i + 7},     {i, i + 7, i + 3}};
        for (const auto& f : faces)
            if (!makeTriangle(f[0], f[1], f[2]))
                return LISSA_STORE_FULL;
    }
    return LISSA_MADE;
}

bool GenerateLissajous(const LissaParams& p)
{
    // A count below 1 (the field is a signed 16-bit value) makes nothing and counts as success.
    if (p.count < 1)
        return true;
    auto* samples = static_cast<double(*)[3]>(AllocZeroed(sizeof(double[3]) * p.count));
    if (!samples) {
        ShowAllocError(MODULE, __LINE__);
        return false;
    }
    long kept = 0;
    for (long i = 0; i < p.count; ++i) {
        double s[3];
        // Kept samples are compacted, so a dropped sample leaves its neighbours joined directly.
        if (LissaSample(p, i, s) && isfinite(s[0]) && isfinite(s[1]) && isfinite(s[2])) {
            memcpy(samples[kept], s, sizeof s);
            ++kept;
        }
    }
    if (kept == 0) {
        free(samples);
        showInfo("No point of the curve is a number: nothing was made!");
        return true;
    }
    // Its points are made active, and a running Mover or Twist would carry
    // them off with the selection: it ends here, once records are about to
    // be made, so a Cancel or a curve of no numbers leaves it running.
    EndActiveTransform(MainWindow);
    const LissaResult result =
        p.spheres ? MakeLissaSpheres(samples, kept, p.sphereRadius) : MakeLissaTube(samples, kept, p.view);
    free(samples);
    // The store refused a record: what was made stays, and the user is told
    // the curve is incomplete.
    if (result == LISSA_STORE_FULL)
        showStoreFull(__LINE__);
    // A full table still returns true, so accept returns 1 with the partial curve kept.
    return result != LISSA_NO_MEMORY;
}

INT_PTR CALLBACK FNIDD_LISSADLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

// Any RunDialog result other than 1 becomes 0.
int ShowLissaDialog(HWND owner) { return RunDialog(owner, "IDD_LISSA", FNIDD_LISSADLGPROC) == 1 ? 1 : 0; }
