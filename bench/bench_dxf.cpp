// Loads a DXF drawing of 100,000 3DFACEs into an empty scene and saves the
// scene again, through the real QNDXF library on the real main window, as
// File > Open and File > Save do after their dialogs.
//   bench_dxf [RUNS [KEEP]]   KEEP: where to leave the input file (for assimp)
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

constexpr int32_t FACES = 100000;

// As another program writes them: padded group codes, six decimals, a
// layer on every face, three corners and the third repeated.
bool writeInput(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 2000001) / 1000000.0 - 1.0;
    };
    fprintf(file, "  0\nSECTION\n  2\nENTITIES\n");
    for (int32_t i = 0; i < FACES; ++i) {
        fprintf(file, "  0\n3DFACE\n  8\nLayer%d\n", i / 10000);
        double corner[3][3];
        for (auto& c : corner)
            for (double& v : c)
                v = next() * 100.0;
        for (int k = 0; k < 4; ++k) {
            const double* c = corner[k < 3 ? k : 2];
            fprintf(file, " 1%d\n%.6f\n 2%d\n%.6f\n 3%d\n%.6f\n", k, c[0], k, c[1], k, c[2]);
        }
    }
    fprintf(file, "  0\nENDSEC\n  0\nEOF\n");
    return fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    HWND window = startMainWindow(3 * FACES + RESERVED_POINTS, FACES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string input = argc > 2 ? argv[2] : tempFile("bench_dxf_in.dxf");
    const std::string output = tempFile("bench_dxf_out.dxf");
    if (!writeInput(input))
        return 1;
    const PluginEntries& dxf = PluginTable[LIB_QNDXF];

    std::vector<double> loadTimes, saveTimes;
    for (int run = 0; run < runs; ++run) {
        newScene(window);
        LARGE_INTEGER start, loaded, saved;
        QueryPerformanceCounter(&start);
        dxf.init(HostBlock);
        dxf.load(window, input.c_str());
        QueryPerformanceCounter(&loaded);
        if (LastPoint != 3 * FACES - 1 || LastObject != FACES - 1)
            return 1;
        dxf.init(HostBlock);
        dxf.save(window, output.c_str());
        QueryPerformanceCounter(&saved);
        loadTimes.push_back(seconds(start, loaded, frequency));
        saveTimes.push_back(seconds(loaded, saved, frequency));
    }
    if (argc <= 2)
        DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    DestroyWindow(window);
    printf("load %d 3DFACEs (.dxf) into an empty scene: median %.3f s over %d runs\n", FACES, median(loadTimes), runs);
    printf("save the same scene (.dxf):                   median %.3f s over %d runs\n", median(saveTimes), runs);
    printResult("dxf_load", median(loadTimes), "s", runs, "1", "100,000 3DFACEs",
                "DXF load into an empty scene, no popup");
    printResult("dxf_save", median(saveTimes), "s", runs, "1", "100,000 3DFACEs", "DXF save");
    return 0;
}
