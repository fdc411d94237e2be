// A full repaint of a scene of a million triangles (or the count given after
// the number of runs): PaintScene into the main window's device context,
// then the copy into the backing store, as a PM_REDRAW does. A grid of
// small triangles, or with "scattered" the user's benchmark triangles
// (large and overlapping, each on points of its own).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <math.h>

#include <algorithm>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/surfaces.h"

namespace {

// The side of the square grid of points that holds `count` triangles.
int gridSide(int32_t count) { return static_cast<int>(ceil(sqrt(count / 2.0))) + 1; }

// A square grid of points with two triangles per cell, cut off at `count`.
void buildScene(int32_t count)
{
    const int side = gridSide(count);
    const double spacing = 600.0 / side;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) {
            const int32_t i = NewPoint(nullptr);
            PointTable[i]->x = -300.0 + col * spacing;
            PointTable[i]->y = -300.0 + row * spacing;
            PointTable[i]->z = (row + col) * 0.1;
        }
    int32_t made = 0;
    for (int row = 0; row + 1 < side && made < count; ++row)
        for (int col = 0; col + 1 < side && made < count; ++col) {
            const int32_t p = row * side + col;
            const int32_t corners[2][3] = {{p, p + 1, p + side}, {p + 1, p + side + 1, p + side}};
            for (int t = 0; t < 2 && made < count; ++t, ++made) {
                ObjectRec* o = ObjectTable[NewObject(OBJ_POLYGON)];
                o->polygon.kind = OBJ_POLYGON;
                o->polygon.pointA = corners[t][0];
                o->polygon.pointB = corners[t][1];
                o->polygon.pointC = corners[t][2];
            }
        }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    const int32_t triangles = argc > 2 ? atoi(argv[2]) : 1000000;
    const bool scattered = argc > 3 && strcmp(argv[3], "scattered") == 0;
    if (runs < 1 || triangles < 1 || (argc > 3 && !scattered)) {
        fprintf(stderr, "usage: bench_painter [RUNS [TRIANGLES [scattered]]]\n");
        return 2;
    }
    SetMessageBoxHandler(quietBox);
    const int side = gridSide(triangles);
    MaxPoints = scattered ? 3 * triangles + 16 : side * side + 3;
    MaxObjects = triangles + 16;
    BuildColorTables();
    AppInstance = GetModuleHandleA(nullptr);
    if (RegisterWindowClasses(AppInstance))
        return 1;
    HWND window = CreateMainWindow(AppInstance);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, 0, 0, 1024, 768, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    if (scattered)
        fillScattered(triangles);
    else
        buildScene(triangles);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        HDC own = MainDrawContext.windowDC;
        LARGE_INTEGER start, done;
        QueryPerformanceCounter(&start);
        PatBlt(own, 0, 0, ClientWidth, ClientHeight, BLACKNESS);
        SelectObject(own, PenTable[BLACK]);
        PaintScene(window, own);
        BitBlt(MainDrawContext.memoryDC, 0, 0, ClientWidth, ClientHeight, own, 0, 0, SRCCOPY);
        GdiFlush();
        QueryPerformanceCounter(&done);
        times.push_back(double(done.QuadPart - start.QuadPart) / double(frequency.QuadPart));
        pump();
    }
    // What reached the backing store, as a check that the paint is real.
    int lit = 0;
    for (int x = 0; x < ClientWidth; ++x)
        lit += GetPixel(MainDrawContext.memoryDC, x, CenterY) != RGB(0, 0, 0);
    printf("PaintScene of %ld triangles (%ld points) at %dx%d, window and backing store: median %.1f ms over %d runs (%d of %d pixels lit on the centre row)\n",
           static_cast<long>(LastObject + 1), static_cast<long>(LastPoint + 1), ClientWidth, ClientHeight,
           median(times) * 1000.0, runs, lit, ClientWidth);
    char size[64];
    snprintf(size, sizeof size, "%ld %s triangles at %dx%d", static_cast<long>(LastObject + 1),
             scattered ? "scattered" : "grid", ClientWidth, ClientHeight);
    printResult(scattered ? "paint_scattered" : "paint", median(times), "s", runs, "1", size,
                "a full repaint (PaintScene into the window, copied into the backing store)");
    DestroyWindow(window);
    FreeDatabase();
    return 0;
}
