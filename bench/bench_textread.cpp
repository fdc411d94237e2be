// The reading side of a text load alone, no records made: a RAW file of
// 100,000 triangles with CR LF line ends (as the writers write them) read
// token by token and converted, once through the C runtime's text mode and
// once through the readers' own translation of a binary read. Each pair is
// timed in the same run, in alternating order.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "plugins/support/textscan.h"

namespace {

constexpr int TRIANGLES = 100000;

bool writeInput(const char* path)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    unsigned seed = 12345;
    for (int i = 0; i < TRIANGLES; ++i) {
        if (i % 10000 == 0)
            fprintf(file, "Material_%d\r\n", i / 10000);
        for (int k = 0; k < 9; ++k) {
            seed = seed * 1103515245u + 12345u;
            fprintf(file, k < 8 ? "%.6f " : "%.6f\r\n", (double((seed >> 8) % 2000001) / 1000000.0 - 1.0) * 100.0);
        }
    }
    return fclose(file) == 0;
}

// Every token read and converted as the RAW reader does; the sum keeps the
// work from being left out.
double scanAll(const char* path, bool byRuntime)
{
    TextReadByRuntime = byRuntime;
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    TextScanner* scan = static_cast<TextScanner*>(malloc(sizeof(TextScanner)));
    StartBinaryTextScanner(scan, file);
    double sum = 0;
    char token[256];
    size_t length;
    while (ScanToken(scan, token, sizeof token, &length)) {
        double value;
        if (ParseNumber(token, length, &value))
            sum += value;
        else
            ScanRestOfLine(scan, nullptr, 0, nullptr);
    }
    free(scan);
    fclose(file);
    TextReadByRuntime = false;
    return sum;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "bench_textread.raw";
    if (!writeInput(path.c_str()))
        return 1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> runtime, translated;
    for (int run = 0; run < runs; ++run) {
        for (int step = 0; step < 2; ++step) {
            const bool byRuntime = (run + step) % 2 == 0;
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            const double sum = scanAll(path.c_str(), byRuntime);
            QueryPerformanceCounter(&end);
            if (sum == 0)
                return 1;
            (byRuntime ? runtime : translated).push_back(seconds(start, end, frequency));
        }
    }
    DeleteFileA(path.c_str());
    printf("scan %d triangles (.raw, CR LF) through the runtime's text mode: median %.4f s over %d runs\n",
           TRIANGLES, median(runtime), runs);
    printf("the same through the readers' own translation:              median %.4f s over %d runs\n",
           median(translated), runs);
    printResult("textread_runtime", median(runtime), "s", runs, "none", "100,000 triangles",
                "RAW tokens read and converted through the runtime's text mode");
    printResult("textread_translated", median(translated), "s", runs, "none", "100,000 triangles",
                "the same through the readers' own translation");
    return 0;
}
