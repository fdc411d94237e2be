// Loads a TART file of a 200 x 200 grid of triangles (80,000 triangles on
// 40,401 shared points) through the real QNTART library, on the real main
// window: the point sharing searches every point the load has made.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

// 200 cells a side gives 201 × 201 = 40,401 corner points and 2 × 200 × 200 = 80,000 triangles.
constexpr int GRID = 200;
constexpr int32_t GRID_POINTS = (GRID + 1) * (GRID + 1);
constexpr int32_t GRID_TRIANGLES = 2 * GRID * GRID;

bool writeGrid(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (int row = 0; row < GRID; ++row)
        for (int column = 0; column < GRID; ++column) {
            // Two triangle lines per cell, so neighbouring cells repeat corners that the load must
            // match to shared points.
            fprintf(file, "t 0 %d %d 0 1 0 0 0 1 0\n", column, row);
            fprintf(file, "t 0 %d %d 0 0 1 0 -1 1 0\n", column + 1, row);
        }
    return fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    HWND window = startMainWindow(GRID_POINTS + RESERVED_POINTS, GRID_TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string path = tempFile("bench_tart.inp");
    if (!writeGrid(path))
        return 1;
    // The loader is looked up among the exports of the QNTART module; if no address is found, the
    // run ends with 1.
    auto load = reinterpret_cast<PluginFileProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QNTART"), "_LoadTART")));
    if (!load)
        return 1;

    std::vector<double> loadTimes;
    for (int run = 0; run < runs; ++run) {
        newScene(window);
        LARGE_INTEGER start, loaded;
        QueryPerformanceCounter(&start);
        // The library's init is inside the timed span, as it is on every real open.
        PluginTable[LIB_QNTART].init(HostBlock);
        load(window, path.c_str());
        QueryPerformanceCounter(&loaded);
        // Exactly 40,401 points means each shared corner was made only once; any other count, or a
        // triangle count other than 80,000, ends the run with 1.
        if (LastPoint != GRID_POINTS - 1 || LastObject != GRID_TRIANGLES - 1)
            return 1;
        loadTimes.push_back(seconds(start, loaded, frequency));
    }
    // The input file is removed before the window, once every run has read it.
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("load %d triangles on %d shared points (.inp): median %.3f s over %d runs\n", GRID_TRIANGLES,
           GRID_POINTS, median(loadTimes), runs);
    printResult("tart_load", median(loadTimes), "s", runs, "none", "80,000 triangles on 40,401 shared points",
                "TART load into an empty scene (shares points by place), no popup");
    return 0;
}
