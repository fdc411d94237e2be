// Saves and loads an NFF scene of 100,000 triangles (each on three points of
// its own, as NFF holds them) through the real QNNFF library, on the real
// main window, as File > Save and File > Open do after their dialogs.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

constexpr int32_t SCENE_TRIANGLES = 100000;
constexpr int32_t SCENE_POINTS = 3 * SCENE_TRIANGLES;

// Coordinates with fractions, as a modelled scene has them.
void fillScene(HWND window)
{
    for (int32_t i = 0; i < SCENE_POINTS; ++i) {
        PointRec* point = PointTable[NewPoint(window)];
        point->x = (i % 1000) * 0.173 - 50.0;
        point->y = (i / 1000) * 0.291;
        point->z = i * 1e-3 + 0.5;
    }
    for (int32_t i = 0; i < SCENE_TRIANGLES; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.kind = OBJ_POLYGON;
        face.pointA = 3 * i;
        face.pointB = 3 * i + 1;
        face.pointC = 3 * i + 2;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    HWND window = startMainWindow(SCENE_POINTS + RESERVED_POINTS, SCENE_TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string path = tempFile("bench_nff.nff");
    SaveLoadTimes times;
    if (!timeSaveAndLoad(
            window, PluginTable[LIB_QNNFF], path, runs, [window] { fillScene(window); },
            [] { return LastPoint == SCENE_POINTS - 1 && LastObject == SCENE_TRIANGLES - 1; }, times))
        return 1;
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("save %d triangles on %d points (.nff): median %.3f s over %d runs\n", SCENE_TRIANGLES, SCENE_POINTS,
           median(times.save), runs);
    printf("load the same file into an empty scene:  median %.3f s over %d runs\n", median(times.load), runs);
    printResult("nff_save", median(times.save), "s", runs, "1", "100,000 triangles on 300,000 points", "NFF save");
    printResult("nff_load", median(times.load), "s", runs, "1", "100,000 triangles on 300,000 points",
                "NFF load of the saved file into an empty scene, no popup");
    return 0;
}
