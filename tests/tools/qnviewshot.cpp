// Paints a small scene of every kind of object in the front, top, side and
// camera views of a real main window and saves each picture of the backing
// store as a 24-bit BMP: OUTDIR/view-front.bmp and so on; then the quick and
// hidden-line renders of the camera view (render-quick.bmp,
// render-hidden-line.bmp). Used by scripts/viewshots.sh for the pictures
// under docs/.
#include <stdio.h>
#include <windows.h>

#include <string>

#include "platform/seams.h"
#include "plugins/qnmsgs.h"
#include "render/render.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/title.h"
#include "shell/startup.h"
#include "view/camera.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/surfaces.h"

namespace {

// Message-box seam replacement: prints the text to stderr and answers IDOK, so no modal box stops
// the unattended run.
int quietBox(HWND, const char* text, const char*, UINT)
{
    fprintf(stderr, "message: %s\n", text);
    return IDOK;
}

// Dialog seam replacement: shows nothing and returns 1.
INT_PTR noDialog(HINSTANCE, const char*, HWND, DLGPROC, LPARAM) { return 1; }

// Drains the queue without blocking; WM_QUIT is skipped, not dispatched, and the loop goes on
// until the queue is empty.
void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Appends a point through NewPoint and sets its scene coordinates; the index goes into the object
// records below.
int32_t point(double x, double y, double z)
{
    const int32_t index = NewPoint(MainWindow);
    PointTable[index]->x = x;
    PointTable[index]->y = y;
    PointTable[index]->z = z;
    return index;
}

// A freshly made record of the given kind, for the caller to fill in.
ObjectRec* object(int16_t kind) { return ObjectTable[NewObject(kind)]; }

// One polygon face on three existing point indices.
void triangle(int32_t a, int32_t b, int32_t c)
{
    PolygonRec& face = object(OBJ_POLYGON)->polygon;
    face.pointA = a;
    face.pointB = b;
    face.pointC = c;
}

void buildScene()
{
    // A pyramid of four triangles.
    const int32_t apex = point(-120, 80, 0);
    const int32_t base[4] = {point(-170, -20, -50), point(-70, -20, -50), point(-70, -20, 50),
                             point(-170, -20, 50)};
    // (i + 1) % 4 closes the base ring: i = 3 joins base[3] back to base[0], giving four side
    // faces.
    for (int i = 0; i < 4; ++i)
        triangle(apex, base[i], base[(i + 1) % 4]);
    // A sphere, an annulus, a superquadric and a parallelogram floor.
    SphereRec& sphere = object(OBJ_SPHERE)->sphere;
    sphere.center = point(40, 30, 0);
    sphere.radius = 45;
    AnnulusRec& ring = object(OBJ_ANNULUS)->annulus;
    ring.center = point(150, 40, 0);
    ring.radius1 = 20;
    ring.radius2 = 45;
    ring.rotX = 0.6;
    SuperQuadricRec& blob = object(OBJ_SUPERQUADRIC)->superq;
    blob.center = point(40, -80, 40);
    blob.eps0 = 0.4;
    blob.eps1 = 0.4;
    blob.scaleX = blob.scaleY = blob.scaleZ = 30;
    ParallelogramRec& floor = object(OBJ_PARALLELOGRAM)->parallelogram;
    floor.pointA = point(-200, -120, -120);
    floor.pointB = point(200, -120, -120);
    floor.pointC = point(-200, -120, 120);
    LightSourceRec& lamp = object(OBJ_LIGHTSOURCE)->light;
    lamp.center = point(150, 140, -60);
    lamp.spherical = 1;
    lamp.color[0] = lamp.color[1] = lamp.color[2] = 1;
    lamp.radius = 10;
    WaveSourceRec& wave = object(OBJ_WAVESOURCE)->wave;
    wave.center = point(-150, -120, 0);
    wave.crestDistance = 10;
    wave.amplitude = 1;
    // Camera in front of the scene and a little above it, aimed at the origin.
    PointTable[PT_CAMERA]->x = GlobalSettings->fromX = 120;
    PointTable[PT_CAMERA]->y = GlobalSettings->fromY = 150;
    PointTable[PT_CAMERA]->z = GlobalSettings->fromZ = -900;
    PointTable[PT_CURSOR]->x = 0;
}

// Reads the main window's backing bitmap rather than the screen, so windows on top cannot spoil
// the picture. The result is a 24-bit bottom-up BMP.
bool saveBackingStore(const std::string& path)
{
    BITMAP info = {};
    GetObjectA(MainDrawContext.backingBitmap, sizeof info, &info);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 24;
    header.bmiHeader.biCompression = BI_RGB;
    // Rows of a 24-bit DIB are padded to a multiple of 4 bytes: 641 pixels give 1923 bytes,
    // rounded up to 1924.
    const DWORD rowBytes = (static_cast<DWORD>(info.bmWidth) * 3 + 3) & ~3u;
    std::string bits(rowBytes * info.bmHeight, '\0');
    // GetDIBits wants the bitmap out of any DC.
    HBITMAP spare = CreateCompatibleBitmap(MainDrawContext.windowDC, 1, 1);
    HGDIOBJ old = SelectObject(MainDrawContext.memoryDC, spare);
    GetDIBits(MainDrawContext.windowDC, MainDrawContext.backingBitmap, 0, info.bmHeight, &bits[0], &header,
              DIB_RGB_COLORS);
    SelectObject(MainDrawContext.memoryDC, old);
    DeleteObject(spare);

    BITMAPFILEHEADER file = {};
    // 0x4D42 is the BMP file signature "BM" as a little-endian WORD.
    file.bfType = 0x4D42;
    // Pixel rows follow the two headers directly, since a 24-bit image has no colour table.
    file.bfOffBits = sizeof file + sizeof header.bmiHeader;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(bits.size());
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool written = fwrite(&file, sizeof file, 1, out) == 1 &&
                   fwrite(&header.bmiHeader, sizeof header.bmiHeader, 1, out) == 1 &&
                   fwrite(bits.data(), 1, bits.size(), out) == bits.size();
    // A failing fclose counts as a failed write, because buffered data may not have reached the
    // file.
    return fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: qnviewshot OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The seams are replaced before any window exists, so no message box or dialog can block the
    // run.
    SetMessageBoxHandler(quietBox);
    SetDialogBoxHandler(noDialog);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    LoadCustomControls();
    BuildColorTables();
    // RegisterWindowClasses signals failure with a nonzero result, CreateMainWindow with a false
    // one.
    if (RegisterWindowClasses(instance) || !CreateMainWindow(instance))
        return 1;
    // A fixed 640x480 window gives every picture the same size.
    SetWindowPos(MainWindow, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    // Lets the creation and first-paint messages run before the scene is added.
    pump();
    buildScene();

    const struct {
        const char* name;
        void (*select)();
    } views[] = {{"front", SetFrontView}, {"top", SetTopView}, {"side", SetSideView}, {"camera", EnterCameraView}};
    int failures = 0;
    // For each view: select it, refresh the title, repaint synchronously, pump any posted paints,
    // then save the backing store.
    for (const auto& view : views) {
        view.select();
        UpdateTitle(MainWindow);
        SendMessageA(MainWindow, PM_REDRAW, 0, 0);
        pump();
        const std::string path = folder + "\\view-" + view.name + ".bmp";
        if (!saveBackingStore(path)) {
            fprintf(stderr, "qnviewshot: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // The renders draw into the window only: copy it to the backing store
    // to save it. The camera view is still shown.
    const struct {
        const char* name;
        void (*render)(DrawContext*, HWND);
    } renders[] = {{"quick", RenderQuick}, {"hidden-line", RenderHiddenLine}};
    // Each render starts from a fresh repaint of the camera view, so the second render is not
    // drawn on top of the first.
    for (const auto& render : renders) {
        SendMessageA(MainWindow, PM_REDRAW, 0, 0);
        pump();
        render.render(&MainDrawContext, MainWindow);
        RECT client;
        GetClientRect(MainWindow, &client);
        // Copies the window's client area into the memory DC that holds the backing bitmap, so
        // saveBackingStore picks up the render.
        BitBlt(MainDrawContext.memoryDC, 0, 0, client.right, client.bottom, MainDrawContext.windowDC, 0, 0, SRCCOPY);
        const std::string path = folder + "\\render-" + render.name + ".bmp";
        if (!saveBackingStore(path)) {
            fprintf(stderr, "qnviewshot: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // Leaves the camera view before the window is destroyed and the program state is released.
    LeaveCameraView();
    DestroyWindow(MainWindow);
    ExitCleanup();
    return failures ? 1 : 0;
}
