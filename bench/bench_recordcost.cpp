// Where the time of a large text load goes: the cost of each step that a
// reader takes per record, measured alone on the real main window. Made
// to show what stands between a load and its targets.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <vector>

#include "bench/benchutil.h"
#include "plugins/qnmsgs.h"
#include "plugins/support/textscan.h"
#include "scene/util.h"

namespace {

constexpr int32_t RECORDS = 1000000;

struct Timer {
    LARGE_INTEGER frequency, start;
    Timer() { QueryPerformanceFrequency(&frequency), QueryPerformanceCounter(&start); }
    // Nanoseconds per record since the start.
    double perRecord(int32_t count) const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return seconds(start, now, frequency) * 1e9 / count;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    SetMessageBoxHandler(quietBox);
    HWND window = startMainWindow(RECORDS + RESERVED_POINTS, RECORDS + RESERVED_OBJECTS);
    if (!window)
        return 1;
    std::vector<double> direct, rewritten, written, sent, objects, sentObjects, zeroed, counter, empty, parse;

    // Numbers as a RAW file holds them, parsed as the text readers do.
    std::vector<char> text;
    for (int32_t i = 0; i < RECORDS; ++i) {
        char number[32];
        const int n = snprintf(number, sizeof number, "%.6f ", (i % 200001) / 1000.0 - 100.0);
        text.insert(text.end(), number, number + n);
    }
    const std::string path = tempFile("bench_recordcost.txt");
    FILE* out = fopen(path.c_str(), "wb");
    if (!out || fwrite(text.data(), 1, text.size(), out) != text.size() || fclose(out) != 0)
        return 1;

    for (int run = 0; run < runs; ++run) {
        newScene(window);
        {
            // Made and written as a reader does: the first touch of new memory.
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                PointTable[NewPoint(window)]->x = i;
            written.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                NewPoint(window);
            direct.push_back(t.perRecord(RECORDS));
        }
        {
            // The same records written once more: memory already touched.
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                PointTable[i]->x = i;
            rewritten.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                SendMessageA(window, PM_NEWPOINT, 0, 0);
            sent.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                NewObject(OBJ_POLYGON);
            objects.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                SendMessageA(window, PM_NEWOBJECT, OBJ_POLYGON, 0);
            sentObjects.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            std::vector<void*> blocks(RECORDS);
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                blocks[i] = calloc(1, 30);
            zeroed.push_back(t.perRecord(RECORDS));
            for (void* block : blocks)
                free(block);
        }
        {
            Timer t;
            LARGE_INTEGER now;
            for (int32_t i = 0; i < RECORDS; ++i)
                QueryPerformanceCounter(&now);
            counter.push_back(t.perRecord(RECORDS));
        }
        {
            Timer t;
            for (int32_t i = 0; i < RECORDS; ++i)
                SendMessageA(window, WM_NULL, 0, 0);
            empty.push_back(t.perRecord(RECORDS));
        }
        {
            FILE* file = fopen(path.c_str(), "r");
            if (!file)
                return 1;
            static TextScanner scan;
            StartTextScanner(&scan, file);
            char token[256];
            size_t length;
            double sum = 0, value;
            int32_t count = 0;
            Timer t;
            while (ScanToken(&scan, token, sizeof token, &length) && ParseNumber(token, length, &value)) {
                sum += value;
                ++count;
            }
            parse.push_back(t.perRecord(RECORDS));
            fclose(file);
            if (count != RECORDS || sum != sum)
                return 1;
        }
    }
    newScene(window);
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    printf("per record, medians over %d runs of %d records (ns):\n", runs, RECORDS);
    printf("  NewPoint called directly          %7.1f\n", median(direct));
    printf("  NewPoint and a first write to it  %7.1f\n", median(written));
    printf("  a write to a point made before    %7.1f\n", median(rewritten));
    printf("  PM_NEWPOINT through SendMessage   %7.1f\n", median(sent));
    printf("  NewObject (triangle) directly     %7.1f\n", median(objects));
    printf("  PM_NEWOBJECT through SendMessage  %7.1f\n", median(sentObjects));
    printf("  calloc of a 30-byte record        %7.1f\n", median(zeroed));
    printf("  WM_NULL through SendMessage       %7.1f\n", median(empty));
    printf("  QueryPerformanceCounter           %7.1f\n", median(counter));
    printf("  one number read and converted     %7.1f\n", median(parse));
    return 0;
}
