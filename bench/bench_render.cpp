// The quick and hidden-line renders of a scene of a million triangles (or
// the count given after the number of runs), 100 spheres and 100
// superquadrics, from the decomposition to the last face drawn into the
// main window; with "scattered", of the user's benchmark triangles alone
// (large and overlapping, each on points of its own).
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "render/render.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/surfaces.h"

namespace {

// The side of the square grid of points that holds `count` triangles.
int gridSide(int32_t count) { return static_cast<int>(ceil(sqrt(count / 2.0))) + 1; }

// A square grid of points with two triangles per cell, cut off at `count`,
// then the primitives in a row in front of it.
void buildScene(int32_t count, int primitives)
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
                o->polygon.pointA = corners[t][0];
                o->polygon.pointB = corners[t][1];
                o->polygon.pointC = corners[t][2];
            }
        }
    for (int i = 0; i < primitives; ++i) {
        const int32_t centre = NewPoint(nullptr);
        PointTable[centre]->x = -280.0 + (i % 20) * 28.0;
        PointTable[centre]->y = -250.0 + (i / 20) * 100.0;
        PointTable[centre]->z = -50.0;
        ObjectRec* sphere = ObjectTable[NewObject(OBJ_SPHERE)];
        sphere->sphere.center = centre;
        sphere->sphere.radius = 10.0;
        const int32_t other = NewPoint(nullptr);
        PointTable[other]->x = PointTable[centre]->x + 14.0;
        PointTable[other]->y = PointTable[centre]->y + 50.0;
        PointTable[other]->z = -50.0;
        ObjectRec* sq = ObjectTable[NewObject(OBJ_SUPERQUADRIC)];
        sq->superq.center = other;
        sq->superq.eps0 = sq->superq.eps1 = 0.5;
        sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 10.0;
    }
    for (int32_t i = 0; i <= LastPoint; ++i)
        ProjectPoint(PointTable[i]);
}

template <class Render>
double timeRender(Render render)
{
    LARGE_INTEGER frequency, start, done;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    render();
    GdiFlush();
    QueryPerformanceCounter(&done);
    return seconds(start, done, frequency);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    const int32_t triangles = argc > 2 ? atoi(argv[2]) : 1000000;
    const bool scattered = argc > 3 && strcmp(argv[3], "scattered") == 0;
    if (runs < 1 || triangles < 1 || (argc > 3 && !scattered)) {
        fprintf(stderr, "usage: bench_render [RUNS [TRIANGLES [scattered]]]\n");
        return 2;
    }
    SetMessageBoxHandler(quietBox);
    // Room for the grid, the primitives and the temporaries of their
    // decomposition.
    const int side = gridSide(triangles);
    HWND window = startMainWindow(scattered ? 3 * triangles + 100000 : side * side + 100000, triangles + 200000);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, 0, 0, 1024, 768, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    if (scattered)
        fillScattered(triangles);
    else
        buildScene(triangles, 100);
    const int32_t points = LastPoint, objects = LastObject;

    std::vector<double> quick, hidden;
    for (int run = 0; run < runs; ++run) {
        quick.push_back(timeRender([&] { RenderQuick(&MainDrawContext, window); }));
        hidden.push_back(timeRender([&] { RenderHiddenLine(&MainDrawContext, window); }));
        pump();
        if (LastPoint != points || LastObject != objects) {
            fprintf(stderr, "the render left %d points and %d objects, not %d and %d\n", LastPoint, LastObject,
                    points, objects);
            return 1;
        }
    }
    char size[96];
    if (scattered)
        snprintf(size, sizeof size, "%ld scattered triangles", static_cast<long>(triangles));
    else
        snprintf(size, sizeof size, "%ld triangles, 100 spheres, 100 superquadrics", static_cast<long>(triangles));
    printf("render of %s, %d runs\n", size, runs);
    printf("  quick render:       median %.3f s\n", median(quick));
    printf("  hidden-line render: median %.3f s\n", median(hidden));
    printResult(scattered ? "render_quick_scattered" : "render_quick", median(quick), "s", runs, "2", size,
                "quick render, decomposition to the last face drawn");
    printResult(scattered ? "render_hidden_scattered" : "render_hidden", median(hidden), "s", runs, "2", size,
                "hidden-line render, decomposition to the last face drawn");
    DestroyWindow(window);
    return 0;
}
