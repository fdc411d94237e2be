// Fills the record tables at their default capacities and empties them again
// with ClearDatabase, the work of loading a large scene and of File New.
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"

namespace {

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);

    std::vector<double> fillTimes, clearTimes;
    for (int run = 0; run < runs; ++run) {
        // Fresh tables at their default capacities on every run; InitDatabase returning anything
        // other than 0 ends the run with 1.
        FreeDatabase();
        if (InitDatabase(nullptr) != 0)
            return 1;
        // Just under the capacities, so every NewPoint and NewObject below finds room.
        const int32_t points = MaxPoints - 3;
        const int32_t triangles = MaxObjects - 2;

        LARGE_INTEGER start, filled, cleared;
        QueryPerformanceCounter(&start);
        for (int32_t i = 0; i < points; ++i) {
            const int32_t index = NewPoint(nullptr);
            PointTable[index]->x = i;
        }
        for (int32_t i = 0; i < triangles; ++i) {
            PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            // The corners wrap round: with P points, triangle P - 1 uses points P - 1, 0 and 1.
            face.pointA = i % points;
            face.pointB = (i + 1) % points;
            face.pointC = (i + 2) % points;
        }
        QueryPerformanceCounter(&filled);
        // Only ClearDatabase lies between the filled and cleared readings.
        ClearDatabase();
        QueryPerformanceCounter(&cleared);
        // After the clear both tables must be empty (last index -1); otherwise the run ends with 1
        // before any time is kept.
        if (LastPoint != -1 || LastObject != -1)
            return 1;
        fillTimes.push_back(seconds(start, filled, frequency));
        clearTimes.push_back(seconds(filled, cleared, frequency));
    }
    // The tables of the last run are released before the results are printed.
    FreeDatabase();
    printf("fill %d points and %d triangles: median %.3f s over %d runs\n", MaxPoints - 3, MaxObjects - 2,
           median(fillTimes), runs);
    printf("ClearDatabase of the same:          median %.3f s over %d runs\n", median(clearTimes), runs);
    char size[64];
    snprintf(size, sizeof size, "%ld points, %ld triangles", static_cast<long>(MaxPoints - 3),
             static_cast<long>(MaxObjects - 2));
    printResult("store_fill", median(fillTimes), "s", runs, "1", size, "filling the record tables");
    printResult("store_clear", median(clearTimes), "s", runs, "1", size, "ClearDatabase of the same");
    return 0;
}
