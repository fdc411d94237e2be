// Saves and loads a LightWave object of 65,535 points (the most the format
// numbers) and 128,000 triangles through the real QNLTWAVE library, on the
// real main window, as File > Save and File > Open do after their dialogs.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

constexpr int32_t SCENE_POINTS = 65535;
constexpr int32_t SCENE_TRIANGLES = 128000;

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    HWND window = startMainWindow(SCENE_POINTS + RESERVED_POINTS, SCENE_TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string path = tempFile("bench_lightwave.lw");
    SaveLoadTimes times;
    if (!timeSaveAndLoad(
            window, PluginTable[LIB_QNLTWAVE], path, runs,
            [window] { fillStrip(window, SCENE_POINTS, SCENE_TRIANGLES); },
            [] { return LastPoint == SCENE_POINTS - 1 && LastObject == SCENE_TRIANGLES - 1; }, times))
        return 1;
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("save %d points and %d triangles (.lw): median %.3f s over %d runs\n", SCENE_POINTS, SCENE_TRIANGLES,
           median(times.save), runs);
    printf("load the same file into an empty scene:  median %.3f s over %d runs\n", median(times.load), runs);
    printResult("lightwave_save", median(times.save), "s", runs, "none", "65,535 points, 128,000 triangles", "LightWave save");
    printResult("lightwave_load", median(times.load), "s", runs, "none", "65,535 points, 128,000 triangles",
                "LightWave load of the saved file into an empty scene, no popup");
    return 0;
}
