// Loads a Wavefront file of 100,000 triangles in 20 groups into an empty
// scene and saves the scene again, through the real QNWAVEFR library on the
// real main window, as File > Open and File > Save do after their dialogs.
//   bench_wavefront [RUNS [KEEP]]   KEEP: where to leave the input file, for
//                                   timing another reader on the same file
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

constexpr int32_t TRIANGLES = 100000;
constexpr int32_t GROUPS = 20;
// A grid of quads, each two triangles: 250 x 200 quads.
constexpr int32_t COLUMNS = 250;
constexpr int32_t ROWS = TRIANGLES / 2 / COLUMNS;
constexpr int32_t VERTICES = (COLUMNS + 1) * (ROWS + 1);

// Numbers as other programs write them: six decimals, normals and texture
// vertices beside the positions, faces as vertex/texture/normal.
bool writeInput(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    fprintf(file, "# %d triangles in %d groups\n", TRIANGLES, GROUPS);
    for (int32_t r = 0; r <= ROWS; ++r)
        for (int32_t c = 0; c <= COLUMNS; ++c)
            fprintf(file, "v %.6f %.6f %.6f\n", c * 0.01, r * 0.01, ((r * 7 + c * 13) % 100) * 0.001);
    fprintf(file, "vt 0 0\nvn 0 0 1\n");
    const int32_t rowsPerGroup = ROWS / GROUPS;
    for (int32_t r = 0; r < ROWS; ++r) {
        if (r % rowsPerGroup == 0)
            fprintf(file, "g part_%d\n", r / rowsPerGroup);
        for (int32_t c = 0; c < COLUMNS; ++c) {
            const int32_t a = r * (COLUMNS + 1) + c + 1, b = a + 1, d = a + COLUMNS + 1, e = d + 1;
            fprintf(file, "f %d/1/1 %d/1/1 %d/1/1\nf %d/1/1 %d/1/1 %d/1/1\n", a, b, e, a, e, d);
        }
    }
    return fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    const std::string kept = argc > 2 ? argv[2] : "";
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    HWND window = startMainWindow(VERTICES + RESERVED_POINTS, TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string input = kept.empty() ? tempFile("bench_wavefront_in.obj") : kept;
    const std::string output = tempFile("bench_wavefront_out.obj");
    if (!writeInput(input))
        return 1;
    const PluginEntries& wavefront = PluginTable[LIB_QNWAVEFR];

    std::vector<double> loadTimes, saveTimes;
    for (int run = 0; run < runs; ++run) {
        newScene(window);
        LARGE_INTEGER start, loaded, saved;
        QueryPerformanceCounter(&start);
        wavefront.init(HostBlock);
        wavefront.load(window, input.c_str());
        QueryPerformanceCounter(&loaded);
        if (LastPoint != VERTICES - 1 || LastObject != TRIANGLES - 1 || LastAttribute != GROUPS - 1)
            return 1;
        wavefront.init(HostBlock);
        wavefront.save(window, output.c_str());
        QueryPerformanceCounter(&saved);
        loadTimes.push_back(seconds(start, loaded, frequency));
        saveTimes.push_back(seconds(loaded, saved, frequency));
    }
    if (kept.empty())
        DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    DestroyWindow(window);
    printf("load %d triangles in %d groups (.obj) into an empty scene: median %.3f s over %d runs\n", TRIANGLES,
           GROUPS, median(loadTimes), runs);
    printf("save the same scene (.obj):                               median %.3f s over %d runs\n",
           median(saveTimes), runs);
    printResult("wavefront_load", median(loadTimes), "s", runs, "1", "100,000 triangles in 20 groups",
                "Wavefront load into an empty scene, no popup");
    printResult("wavefront_save", median(saveTimes), "s", runs, "1", "100,000 triangles in 20 groups",
                "Wavefront save");
    return 0;
}
