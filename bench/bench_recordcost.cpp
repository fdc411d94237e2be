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

// One million records per step; the main window is sized for RECORDS beyond its reserves, so each
// step's records fit without growing a table.
constexpr int32_t RECORDS = 1000000;

// Starts timing when it is constructed, so each step makes its Timer just before the loop it
// measures.
struct Timer {
    LARGE_INTEGER frequency, start;
    Timer() { QueryPerformanceFrequency(&frequency), QueryPerformanceCounter(&start); }
    // Nanoseconds per record since the start.
    double perRecord(int32_t count) const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // Elapsed seconds scaled to nanoseconds and shared out: 0.05 s over 1,000,000 records
        // gives 50 ns per record.
        return seconds(start, now, frequency) * 1e9 / count;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    // Message boxes are printed to stderr, so a run never waits on a user.
    SetMessageBoxHandler(quietBox);
    HWND window = startMainWindow(RECORDS + RESERVED_POINTS, RECORDS + RESERVED_OBJECTS);
    if (!window)
        return 1;
    // One vector per measured step; each run adds one figure to each, and only their medians are
    // reported.
    std::vector<double> direct, rewritten, written, sent, objects, sentObjects, zeroed, counter, empty, parse;

    // Numbers as a RAW file holds them, parsed as the text readers do.
    std::vector<char> text;
    for (int32_t i = 0; i < RECORDS; ++i) {
        char number[32];
        // The values cycle every 200,001 records, from -100.000000 up to 100.000000: i = 150000
        // gives 150 - 100 = 50.000000, written with a trailing space as the separator.
        const int n = snprintf(number, sizeof number, "%.6f ", (i % 200001) / 1000.0 - 100.0);
        text.insert(text.end(), number, number + n);
    }
    const std::string path = tempFile("bench_recordcost.txt");
    // Written in binary mode so the file holds exactly the bytes built above; a failed open, short
    // write or failed close ends the run with 1.
    FILE* out = fopen(path.c_str(), "wb");
    if (!out || fwrite(text.data(), 1, text.size(), out) != text.size() || fclose(out) != 0)
        return 1;

    for (int run = 0; run < runs; ++run) {
        // Each step that makes records starts from empty tables, so earlier steps do not change
        // what it costs.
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
            // There is no newScene before this step, so it writes into the points the step above
            // has just made.
            for (int32_t i = 0; i < RECORDS; ++i)
                PointTable[i]->x = i;
            rewritten.push_back(t.perRecord(RECORDS));
        }
        newScene(window);
        {
            Timer t;
            // Set beside the direct NewPoint step, this shows what the trip through the window
            // procedure adds per record.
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
            // The slot vector is allocated before the timer starts, and the blocks are freed after
            // the time is taken, so only calloc is measured.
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
            // The counter's own cost, which every timed step here pays at its start and end.
            for (int32_t i = 0; i < RECORDS; ++i)
                QueryPerformanceCounter(&now);
            counter.push_back(t.perRecord(RECORDS));
        }
        {
            Timer t;
            // A message that does nothing: the least that any SendMessage call costs.
            for (int32_t i = 0; i < RECORDS; ++i)
                SendMessageA(window, WM_NULL, 0, 0);
            empty.push_back(t.perRecord(RECORDS));
        }
        {
            FILE* file = fopen(path.c_str(), "r");
            if (!file)
                return 1;
            // Static, so it is kept off main's stack; StartTextScanner starts it again on each
            // run.
            static TextScanner scan;
            StartTextScanner(&scan, file);
            char token[256];
            size_t length;
            double sum = 0, value;
            int32_t count = 0;
            // Started after the open and the scanner set-up, so only scanning and conversion are
            // timed.
            Timer t;
            // Stops at the first token that cannot be scanned or parsed; the file holds only
            // numbers, so a whole read counts RECORDS values.
            while (ScanToken(&scan, token, sizeof token, &length) && ParseNumber(token, length, &value)) {
                sum += value;
                ++count;
            }
            parse.push_back(t.perRecord(RECORDS));
            fclose(file);
            // sum != sum is true only for NaN; the check also keeps the sum used, so the
            // conversions cannot be dropped.
            if (count != RECORDS || sum != sum)
                return 1;
        }
    }
    newScene(window);
    DeleteFileA(path.c_str());
    DestroyWindow(window);
    // The steps refer to the result vectors rather than copying them; the vectors live until main
    // returns.
    const struct {
        const char* name;
        const char* what;
        const std::vector<double>& times;
    } steps[] = {
        {"record_point", "NewPoint called directly", direct},
        {"record_point_written", "NewPoint and a first write to it", written},
        {"record_point_rewritten", "a write to a point made before", rewritten},
        {"record_point_sent", "PM_NEWPOINT through SendMessage", sent},
        {"record_object", "NewObject (triangle) directly", objects},
        {"record_object_sent", "PM_NEWOBJECT through SendMessage", sentObjects},
        {"record_calloc", "calloc of a 30-byte record", zeroed},
        {"record_null_sent", "WM_NULL through SendMessage", empty},
        {"record_counter", "QueryPerformanceCounter", counter},
        {"record_number", "one number read and converted (RAW)", parse},
    };
    printf("per record, medians over %d runs of %d records (ns):\n", runs, RECORDS);
    for (const auto& step : steps)
        printf("  %-36s %7.1f\n", step.what, median(step.times));
    char size[32];
    snprintf(size, sizeof size, "%ld records", static_cast<long>(RECORDS));
    // The same figures again, as RESULT lines for scripts to read.
    for (const auto& step : steps)
        printResult(step.name, median(step.times), "ns", runs, "none", size, step.what);
    return 0;
}
