// Loads a RAW file of 100,000 triangles into an empty scene and saves the
// scene again, through the real QNRAW library on the real main window, as
// File > Open and File > Save do after their dialogs. The load is timed
// twice: without the "Status" popup, and with it open as File > Open has it
// (the library reports every triangle into it).
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "view/statuspopup.h"

namespace {

constexpr int32_t TRIANGLES = 100000;

// The processor time this thread has used, in seconds: unlike the clock it
// leaves out the time other programs of a busy machine take.
double threadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) * 1e-7;
}

// Numbers as other programs write them: six decimals, a name line now and
// then.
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
    for (int32_t i = 0; i < TRIANGLES; ++i) {
        if (i % 10000 == 0)
            fprintf(file, "Material_%d\n", i / 10000);
        for (int k = 0; k < 9; ++k)
            fprintf(file, k < 8 ? "%.6f " : "%.6f\n", next() * 100.0);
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
    HWND window = startMainWindow(3 * TRIANGLES + RESERVED_POINTS, TRIANGLES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string input = tempFile("bench_raw_in.raw");
    const std::string output = tempFile("bench_raw_out.raw");
    if (!writeInput(input))
        return 1;
    const PluginEntries& raw = PluginTable[LIB_QNRAW];

    // Shown and painted once, as the program's window is; the start-up's
    // intro box is not wanted here.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG finishInit;
    PeekMessageA(&finishInit, window, PM_FINISHINIT, PM_FINISHINIT, PM_REMOVE);
    pump();

    // Each load with the popup against the one without it in the same run,
    // so that a busy machine weighs on both alike; which of the two comes
    // first alternates.
    std::vector<double> loadTimes, popupLoadTimes, popupRatios, saveTimes;
    std::vector<double> loadCpu, popupLoadCpu;
    for (int run = 0; run < runs; ++run) {
        for (int step = 0; step < 2; ++step) {
            const int withPopup = (run + step) % 2;
            newScene(window);
            pump();
            if (withPopup && !OpenStatusPopup())
                return 1;
            LARGE_INTEGER start, loaded, saved;
            const double cpuStart = threadSeconds();
            QueryPerformanceCounter(&start);
            raw.init(HostBlock);
            raw.load(window, input.c_str());
            QueryPerformanceCounter(&loaded);
            (withPopup ? popupLoadCpu : loadCpu).push_back(threadSeconds() - cpuStart);
            CloseStatusPopup();
            if (LastPoint != 3 * TRIANGLES - 1 || LastObject != TRIANGLES - 1 || LastAttribute != 9)
                return 1;
            (withPopup ? popupLoadTimes : loadTimes).push_back(seconds(start, loaded, frequency));
            if (step == 1)
                popupRatios.push_back(popupLoadTimes.back() / loadTimes.back());
            if (withPopup)
                continue;
            raw.init(HostBlock);
            raw.save(window, output.c_str());
            QueryPerformanceCounter(&saved);
            saveTimes.push_back(seconds(loaded, saved, frequency));
        }
    }
    DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    DestroyWindow(window);
    printf("load %d triangles (.raw) into an empty scene: median %.3f s over %d runs\n", TRIANGLES,
           median(loadTimes), runs);
    printf("the same load with the popup open:            median %.3f s over %d runs\n", median(popupLoadTimes),
           runs);
    printf("with the popup / without, run by run:         median %.3f over %d runs\n", median(popupRatios), runs);
    printf("processor time of the load without the popup: median %.3f s; with it: median %.3f s\n",
           median(loadCpu), median(popupLoadCpu));
    printf("save the same scene (.raw):                   median %.3f s over %d runs\n", median(saveTimes), runs);
    printResult("raw_load", median(loadTimes), "s", runs, "1", "100,000 triangles",
                "RAW load into an empty scene, no popup");
    printResult("raw_load_popup", median(popupLoadTimes), "s", runs, "1", "100,000 triangles",
                "the same load with the popup open");
    printResult("raw_popup_ratio", median(popupRatios), "ratio", runs, "1.1", "100,000 triangles",
                "with the popup / without, run by run");
    printResult("raw_load_cpu", median(loadCpu), "s", runs, "none", "100,000 triangles",
                "processor time of the load, no popup");
    printResult("raw_load_popup_cpu", median(popupLoadCpu), "s", runs, "none", "100,000 triangles",
                "processor time of the load with the popup open");
    printResult("raw_save", median(saveTimes), "s", runs, "1", "100,000 triangles", "RAW save");
    return 0;
}
