// Saves and loads a 3D WorkShop scene of 80,000 points and 128,000 triangles
// through the real QN3DWS library, on the real main window, as File > Save
// and File > Open do after their dialogs.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/palette.h"
#include "shell/plugbind.h"

namespace {

// 80,000 is above 65,536, which is why the check after the load accepts more points than this.
constexpr int32_t SCENE_POINTS = 80000;
constexpr int32_t SCENE_TRIANGLES = 128000;

// Points lie on one line. Triangle i uses points i, i + 1 and i + 2 modulo 80,000, so triangle
// 79,998 uses 79,998, 79,999 and 0, and the triangles from 80,000 on reuse the same points.
void fillScene(HWND window)
{
    for (int32_t i = 0; i < SCENE_POINTS; ++i) {
        PointRec* point = PointTable[NewPoint(window)];
        point->x = i;
        point->y = i * 0.5;
        point->z = -i;
    }
    for (int32_t i = 0; i < SCENE_TRIANGLES; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.kind = OBJ_POLYGON;
        face.pointA = i % SCENE_POINTS;
        face.pointB = (i + 1) % SCENE_POINTS;
        face.pointC = (i + 2) % SCENE_POINTS;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);

    MaxPoints = SCENE_POINTS + RESERVED_POINTS + 64;  // room for the copied points
    MaxObjects = SCENE_TRIANGLES + RESERVED_OBJECTS;
    BuildColorTables();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    // A nonzero result from RegisterWindowClasses, or no window, ends the program with 1. The
    // window used afterwards is MainWindow.
    if (RegisterWindowClasses(instance) || !CreateMainWindow(instance))
        return 1;
    HWND window = MainWindow;

    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    // One path in the temporary directory is rewritten on each run.
    const std::string path = std::string(directory) + "bench_3dws.3dw";
    const PluginEntries& library = PluginTable[LIB_QN3DWS];

    std::vector<double> saveTimes, loadTimes;
    for (int run = 0; run < runs; ++run) {
        // The database is emptied and set up before filling, and again before the load, so the
        // load starts on an empty scene.
        ClearDatabase();
        InitDatabase(window);
        fillScene(window);

        LARGE_INTEGER start, saved, loaded;
        QueryPerformanceCounter(&start);
        library.init(HostBlock);
        library.save(window, path.c_str());
        QueryPerformanceCounter(&saved);

        ClearDatabase();
        InitDatabase(window);
        LARGE_INTEGER loadStart;
        // The load timer starts after the clearing, so neither time includes it.
        QueryPerformanceCounter(&loadStart);
        library.init(HostBlock);
        library.load(window, path.c_str());
        QueryPerformanceCounter(&loaded);
        // Triangles across the 65,536-point objects come back on copies of their points.
        if (LastPoint < SCENE_POINTS - 1 || LastObject != SCENE_TRIANGLES - 1)
            return 1;
        saveTimes.push_back(seconds(start, saved, frequency));
        loadTimes.push_back(seconds(loadStart, loaded, frequency));
    }
    // Only the two printf lines are reported here; no printResult.
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("save %d points and %d triangles (.3dw): median %.3f s over %d runs\n", SCENE_POINTS, SCENE_TRIANGLES,
           median(saveTimes), runs);
    printf("load the same file into an empty scene:  median %.3f s over %d runs\n", median(loadTimes), runs);
    return 0;
}
