// Saves and loads an Imagine object of 80,000 points and 128,000 triangles
// through the real QNIMAGIN library, on the real main window, as File > Save
// and File > Open do after their dialogs. The points lie within the range of
// the format's fixed-point numbers.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

constexpr int32_t SCENE_POINTS = 80000;
constexpr int32_t SCENE_TRIANGLES = 128000;

void fillScene(HWND window)
{
    fillStrip(window, SCENE_POINTS, SCENE_TRIANGLES);
    for (int32_t i = 0; i < SCENE_POINTS; ++i) {
        PointRec* point = PointTable[i];
        point->x *= 0.25, point->y *= 0.25, point->z *= 0.25;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    // Triangles beyond what one description counts come back on copies of their points.
    HWND window = startMainWindow(SCENE_POINTS + 3 * SCENE_TRIANGLES + RESERVED_POINTS,
                                  SCENE_TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string path = tempFile("bench_imagine.iob");
    SaveLoadTimes times;
    if (!timeSaveAndLoad(
            window, PluginTable[LIB_QNIMAGIN], path, runs, [window] { fillScene(window); },
            [] { return LastPoint >= SCENE_POINTS - 1 && LastObject == SCENE_TRIANGLES - 1; }, times))
        return 1;
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("save %d points and %d triangles (.iob): median %.3f s over %d runs\n", SCENE_POINTS, SCENE_TRIANGLES,
           median(times.save), runs);
    printf("load the same file into an empty scene:  median %.3f s over %d runs\n", median(times.load), runs);
    printResult("imagine_save", median(times.save), "s", runs, "none", "80,000 points, 128,000 triangles", "Imagine save");
    printResult("imagine_load", median(times.load), "s", runs, "none", "80,000 points, 128,000 triangles",
                "Imagine load of the saved file into an empty scene, no popup");
    return 0;
}
