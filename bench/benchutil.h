// What the benchmark programs share: quiet message boxes, timing, medians,
// message pumping, the main window and scene of the format benchmarks, and
// their save-and-load timing.
#pragma once

#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/plugbind.h"
#include "view/mousetool.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/toolstate.h"

// Benchmarks run unattended: a message box is printed, not shown.
inline int quietBox(HWND, const char* text, const char*, UINT)
{
    fprintf(stderr, "message: %s\n", text);
    return IDOK;
}

inline double seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One line for scripts/bench.sh to read, beside the sentences above it:
//   RESULT name median unit runs target | size | what
// `unit` is "s", "ns" or "ratio"; `target` is the figure in that unit that
// the median should stay under (at most, for a ratio), or "none".
inline void printResult(const char* name, double median, const char* unit, int runs, const char* target,
                        const char* size, const char* what)
{
    printf("RESULT %s %.6g %s %d %s | %s | %s\n", name, median, unit, runs, target, size, what);
}

inline void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The real main window, made as the program makes it, over a database of
// `maxPoints` points and `maxObjects` objects; null when it could not be made.
inline HWND startMainWindow(int32_t maxPoints, int32_t maxObjects)
{
    MaxPoints = maxPoints;
    MaxObjects = maxObjects;
    BuildColorTables();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    if (RegisterWindowClasses(instance) || !CreateMainWindow(instance))
        return nullptr;
    return MainWindow;
}

// `name` in the temporary folder.
inline std::string tempFile(const char* name)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    return std::string(directory) + name;
}

inline void newScene(HWND window)
{
    ClearDatabase();
    InitDatabase(window);
    ResetViewState(window);
}

// `count` triangles as the user's benchmark files hold them
// (bench/make_triangles.py): each on three points of its own, corners
// uniform in [-100, 100], so at the default zoom they overlap by the
// thousand. Into the current scene, projected.
inline void fillScattered(int32_t count)
{
    uint64_t state = 20261216;
    const auto coordinate = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return -100.0 + 200.0 * double(state >> 11) / double(1ULL << 53);
    };
    for (int32_t t = 0; t < count; ++t) {
        int32_t corners[3];
        for (int32_t& corner : corners) {
            corner = NewPoint(nullptr);
            PointTable[corner]->x = coordinate();
            PointTable[corner]->y = coordinate();
            PointTable[corner]->z = coordinate();
        }
        ObjectRec* o = ObjectTable[NewObject(OBJ_POLYGON)];
        o->polygon.pointA = corners[0];
        o->polygon.pointB = corners[1];
        o->polygon.pointC = corners[2];
    }
    for (int32_t i = 0; i <= LastPoint; ++i)
        ProjectPoint(PointTable[i]);
}

// `points` points on a line and `triangles` faces on neighbouring points,
// wrapping round.
inline void fillStrip(HWND window, int32_t points, int32_t triangles)
{
    for (int32_t i = 0; i < points; ++i) {
        PointRec* point = PointTable[NewPoint(window)];
        point->x = i;
        point->y = i * 0.5;
        point->z = -i;
    }
    for (int32_t i = 0; i < triangles; ++i) {
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.kind = OBJ_POLYGON;
        face.pointA = i % points;
        face.pointB = (i + 1) % points;
        face.pointC = (i + 2) % points;
    }
}

struct SaveLoadTimes {
    std::vector<double> save, load;
};

// Each run fills a new scene, saves it to `path` through `library` and loads
// the file into an empty scene, as File > Save and File > Open do after their
// dialogs. False as soon as a load does not bring the scene back whole.
template <class Fill, class Whole>
bool timeSaveAndLoad(HWND window, const PluginEntries& library, const std::string& path, int runs, Fill fill,
                     Whole loadedWhole, SaveLoadTimes& times)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run) {
        newScene(window);
        fill();

        LARGE_INTEGER start, saved, loaded;
        QueryPerformanceCounter(&start);
        library.init(HostBlock);
        library.save(window, path.c_str());
        QueryPerformanceCounter(&saved);

        newScene(window);
        LARGE_INTEGER loadStart;
        QueryPerformanceCounter(&loadStart);
        library.init(HostBlock);
        library.load(window, path.c_str());
        QueryPerformanceCounter(&loaded);
        if (!loadedWhole())
            return false;
        times.save.push_back(seconds(start, saved, frequency));
        times.load.push_back(seconds(loadStart, loaded, frequency));
    }
    return true;
}
