// Loads a DXF drawing of 100,000 3DFACEs into an empty scene and saves the
// scene again, through the real QNDXF library on the real main window, as
// File > Open and File > Save do after their dialogs; then saves a scene
// that fills the shipped limits (80,000 points, 128,000 objects).
//   bench_dxf [RUNS [KEEP]]   KEEP: where to leave the input file (for assimp)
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
    HWND window = startMainWindow(std::max(3 * FACES + RESERVED_POINTS, DEFAULT_MAX_POINTS),
                                  std::max(FACES + RESERVED_OBJECTS, DEFAULT_MAX_OBJECTS));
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

    // Every point and object the shipped tables take: triangles on random
    // points, numbers of many digits.
    MaxPoints = DEFAULT_MAX_POINTS;
    MaxObjects = DEFAULT_MAX_OBJECTS;
    std::vector<double> fullSaveTimes;
    for (int run = 0; run < runs; ++run) {
        newScene(window);
        unsigned seed = 777;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return double(seed >> 4) / double(1u << 28) * 200.0 - 100.0;
        };
        for (int32_t p; (p = NewPoint(window)) >= 0;) {
            PointTable[p]->x = next();
            PointTable[p]->y = next();
            PointTable[p]->z = next();
        }
        const int32_t points = LastPoint + 1;
        for (int32_t o; (o = NewObject(OBJ_POLYGON)) >= 0;) {
            PolygonRec& face = ObjectTable[o]->polygon;
            face.kind = OBJ_POLYGON;
            face.pointA = o % points;
            face.pointB = (o * 7 + 1) % points;
            face.pointC = (o * 13 + 2) % points;
        }
        if (LastPoint + 1 < DEFAULT_MAX_POINTS - 8 || LastObject + 1 < DEFAULT_MAX_OBJECTS - 8)
            return 1;
        LARGE_INTEGER start, saved;
        QueryPerformanceCounter(&start);
        dxf.init(HostBlock);
        dxf.save(window, output.c_str());
        QueryPerformanceCounter(&saved);
        fullSaveTimes.push_back(seconds(start, saved, frequency));
    }
    char full[96];
    snprintf(full, sizeof full, "%ld points, %ld triangles", static_cast<long>(LastPoint + 1),
             static_cast<long>(LastObject + 1));

    if (argc <= 2)
        DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    DestroyWindow(window);
    printf("load %d 3DFACEs (.dxf) into an empty scene: median %.3f s over %d runs\n", FACES, median(loadTimes), runs);
    printf("save the same scene (.dxf):                   median %.3f s over %d runs\n", median(saveTimes), runs);
    printResult("dxf_load", median(loadTimes), "s", runs, "1", "100,000 3DFACEs",
                "DXF load into an empty scene, no popup");
    printResult("dxf_save", median(saveTimes), "s", runs, "1", "100,000 3DFACEs", "DXF save");
    printf("save a scene at the shipped limits (.dxf):    median %.3f s over %d runs\n", median(fullSaveTimes), runs);
    printResult("dxf_save_limits", median(fullSaveTimes), "s", runs, "0.5", full,
                "DXF save of a scene that fills the shipped limits");
    return 0;
}
