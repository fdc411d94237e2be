// Scene maintenance on large scenes: Clean Database on 80,000 points of
// which half repeat another one, Remove Back Faces on 100,000 triangles of
// which half are reversed twins, deleting every other one of 80,000 points
// under 128,000 triangles, and SortHuge on 200,000 point copies. The main
// window exists as in the program, so the progress popup and the erasing of
// deleted records are drawn.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "shell/editmenu.h"
#include "shell/mainwnd.h"
#include "view/erasure.h"
#include "view/palette.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"

namespace {

// Set once at the start of main; now divides by it.
LARGE_INTEGER frequency;

double now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(frequency.QuadPart);
}

// Frees any earlier database and creates a new main window with room for 80,003 points. It
// succeeds only if the scene is empty afterwards.
bool startWindow(int32_t maxObjects = 128000)
{
    FreeDatabase();
    MaxPoints = 80003;
    MaxObjects = maxObjects;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    if (!CreateMainWindow(instance))
        return false;
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    // pump lets the window process its creation and show messages before anything is timed.
    pump();
    return LastPoint == -1;
}

// Destroys the window, processes its messages, and frees the tables, so the next startWindow
// begins from nothing.
void stopWindow()
{
    DestroyWindow(MainWindow);
    pump();
    MainWindow = nullptr;
    FreeDatabase();
}

// 80,000 points: 40,000 places, each taken twice, in shuffled order, and a
// triangle over every three consecutive points.
void fillDuplicatePoints(std::mt19937& random)
{
    std::vector<int> places;
    // i % 40000 gives each place from 0 to 39,999 exactly twice.
    for (int i = 0; i < 80000; ++i)
        places.push_back(i % 40000);
    // The shared generator is seeded with 42, so the order changes from run to run but repeats
    // from one program start to the next.
    std::shuffle(places.begin(), places.end(), random);
    for (int place : places) {
        PointRec* p = PointTable[NewPoint(nullptr)];
        p->x = place % 200;
        p->y = place / 200;
        p->z = 0.25 * (place % 7);
    }
    // This makes 79,998 triangles, on points i, i + 1 and i + 2.
    for (int32_t i = 0; i + 2 <= LastPoint; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.pointA = i;
        face.pointB = i + 1;
        face.pointC = i + 2;
    }
}

// 50,000 triangles, then the reversed twin of each.
void fillTwinTriangles()
{
    for (int i = 0; i < 1000; ++i)
        NewPoint(nullptr);
    for (int i = 0; i < 50000; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.pointA = i % 1000;
        face.pointB = (i / 1000 + 1 + i % 1000) % 1000;
        face.pointC = (i * 7 + 3) % 1000;
        face.attribute = int16_t(i % 3);
    }
    AddBackFaces(MainWindow);
}

// 80,000 points of which every other one is active, and 128,000 triangles:
// 120,000 on inactive points, which stay and are renumbered, and 8,000 that
// use an active point and go with it.
void fillEveryOtherActive()
{
    for (int i = 0; i < 80000; ++i) {
        PointRec* p = PointTable[NewPoint(nullptr)];
        p->x = i;
        // Odd-numbered points are active: 40,000 of them.
        p->active = uint8_t(i % 2);
    }
    for (int i = 0; i < 128000; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        const int32_t a = 2 * (i % 39998) + (i < 120000 ? 0 : 1);
        face.pointA = a;
        face.pointB = a + (i < 120000 ? 2 : 1);
        face.pointC = a + (i < 120000 ? 4 : 2);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    SetMessageBoxHandler(quietBox);
    QueryPerformanceFrequency(&frequency);
    BuildColorTables();
    if (RegisterWindowClasses(GetModuleHandleA(nullptr)))
        return 1;
    std::mt19937 random(42);

    std::vector<double> cleanQuiet, cleanPopup, backFaces, deleteActive, sortTimes;
    for (int run = 0; run < runs; ++run) {
        // Clean Database is timed twice per run, without and then with the popup, each time on a
        // fresh window and scene.
        for (int withPopup = 0; withPopup < 2; ++withPopup) {
            if (!startWindow())
                return 1;
            fillDuplicatePoints(random);
            // The popup opens before the timer starts, so opening it is not counted.
            if (withPopup)
                OpenStatusPopup();
            const double start = now();
            CleanDatabase(MainWindow);
            const double took = now() - start;
            CloseStatusPopup();
            if (LastPoint != 39999)
                return 2;
            (withPopup ? cleanPopup : cleanQuiet).push_back(took);
            stopWindow();
        }

        if (!startWindow())
            return 1;
        fillTwinTriangles();
        if (LastObject != 99999)
            return 3;
        double start = now();
        RemoveBackFacesCommand(MainWindow);
        backFaces.push_back(now() - start);
        if (LastObject != 49999)
            return 4;
        stopWindow();

        // This window also gets the reserved objects beyond 128,000.
        if (!startWindow(128000 + RESERVED_OBJECTS))
            return 1;
        fillEveryOtherActive();
        if (LastPoint != 79999 || LastObject != 127999)
            return 6;
        start = now();
        // The eraser is built from the main window's device context and its memory context.
        DeleteActivePoints(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));
        deleteActive.push_back(now() - start);
        if (LastPoint != 39999 || LastObject != 119999 || ObjectTable[1]->polygon.pointC != 3)
            return 7;
        stopWindow();

        // Coordinates are whole numbers from 0 to 999, so equal triples can occur. The last field
        // is each copy's position.
        std::vector<PointCopy> copies(200000);
        for (size_t i = 0; i < copies.size(); ++i)
            copies[i] = PointCopy{double(random() % 1000), double(random() % 1000), double(random() % 1000),
                                  int32_t(i), {}};
        AbortRequested = 0;
        start = now();
        // The sort runs after stopWindow, with no window or scene.
        SortHuge(copies.data(), copies.size(), sizeof(PointCopy), ComparePointCopies);
        sortTimes.push_back(now() - start);
        // Every adjacent pair must be in ComparePointCopies order; otherwise the program exits
        // with 5.
        for (size_t i = 1; i < copies.size(); ++i)
            if (ComparePointCopies(&copies[i - 1], &copies[i]) > 0)
                return 5;
    }
    printf("CleanDatabase, 80000 points, half duplicates, no popup: median %.3f s over %d runs\n",
           median(cleanQuiet), runs);
    printf("CleanDatabase, the same with the popup open:             median %.3f s over %d runs\n",
           median(cleanPopup), runs);
    printf("RemoveBackFaces, 100000 triangles, half twins:          median %.3f s over %d runs\n",
           median(backFaces), runs);
    printf("DeleteActivePoints, every other of 80000 points active,\n"
           "  128000 triangles (120000 renumbered, 8000 deleted):   median %.3f s over %d runs\n",
           median(deleteActive), runs);
    printf("SortHuge, 200000 point copies of 32 bytes:              median %.3f s over %d runs\n",
           median(sortTimes), runs);
    // The reported value is the median of the runs, like the printf lines above.
    printResult("clean", median(cleanQuiet), "s", runs, "1", "80,000 points, half of them repeats",
                "Clean Database, no popup");
    printResult("clean_popup", median(cleanPopup), "s", runs, "1", "80,000 points, half of them repeats",
                "Clean Database with the popup open");
    printResult("back_faces", median(backFaces), "s", runs, "1", "100,000 triangles, half of them reversed twins",
                "Remove Back Faces");
    printResult("delete_active", median(deleteActive), "s", runs, "1",
                "80,000 points (every other active), 128,000 triangles", "deleting the active points");
    printResult("sort_huge", median(sortTimes), "s", runs, "1", "200,000 point copies of 32 bytes",
                "SortHuge");
    return 0;
}
