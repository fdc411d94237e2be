// Loads a 3D Studio file of one 60,000-face mesh into an empty scene and
// saves the scene again, through the real QN3DS library on the real main
// window, as File > Open and File > Save do after their dialogs.
//   bench_3ds [RUNS [KEEP]]   KEEP: where to leave the input file (for assimp)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "platform/seams.h"
#include "scene/util.h"
#include "shell/plugbind.h"

namespace {

// A grid of 151 x 201 points: 150 x 200 cells of two faces.
constexpr int32_t ROWS = 151, COLUMNS = 201;
// 151 x 201 = 30,351 points, which fits the two-byte count that the points chunk holds (at most
// 65,535).
constexpr int32_t GRID_POINTS = ROWS * COLUMNS;
// 2 x 150 x 200 = 60,000 faces; this is also under 65,535, so the face count and every face number
// fit in two bytes.
constexpr int32_t FACES = 2 * (ROWS - 1) * (COLUMNS - 1);

// Builds the whole file in memory as little-endian bytes. Each chunk is opened with a zero length
// and patched when it is closed.
struct Out {
    std::string bytes;
    // The low byte is written first. Any bits above 16 are dropped.
    void u16(unsigned v) { bytes += char(v & 0xFF), bytes += char((v >> 8) & 0xFF); }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    }
    void f32(float v)
    {
        uint32_t bits;
        // memcpy takes the float's bit pattern unchanged, and u32 then writes it as four
        // little-endian bytes.
        memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Writes a six-byte header (two-byte id, four-byte length 0) and returns the header's offset
    // for close to patch.
    size_t open(unsigned id)
    {
        const size_t at = bytes.size();
        u16(id);
        u32(0);
        return at;
    }
    void close(size_t at)
    {
        // The length runs from the chunk's own id to the current end, so it covers the header and
        // every nested chunk. For example, a chunk opened at 10 and closed at 40 gets 30. Chunks
        // must be closed in reverse order of opening.
        const uint32_t length = uint32_t(bytes.size() - at);
        for (int i = 0; i < 4; ++i)
            bytes[at + 2 + size_t(i)] = char((length >> (8 * i)) & 0xFF);
    }
};

bool writeInput(const std::string& path)
{
    Out o;
    const size_t main = o.open(0x4D4D);
    const size_t data = o.open(0x3D3D);
    const size_t material = o.open(0xAFFF);
    const size_t name = o.open(0xA000);
    o.bytes.append("Stone", 6);
    o.close(name);
    o.close(material);
    const size_t object = o.open(0x4000);
    o.bytes.append("Grid", 5);
    const size_t mesh = o.open(0x4100);
    const size_t points = o.open(0x4110);
    o.u16(GRID_POINTS);
    for (int32_t r = 0; r < ROWS; ++r)
        for (int32_t c = 0; c < COLUMNS; ++c) {
            // Points are laid out row by row, so point r * 201 + c sits at x = c/2, y = r/4. z
            // takes tenths from 0 to 1.0; for example, r = 1, c = 2 gives 13 % 11 = 2, so z = 0.2.
            o.f32(float(c) * 0.5f);
            o.f32(float(r) * 0.25f);
            o.f32(float((r * 7 + c * 3) % 11) * 0.1f);
        }
    o.close(points);
    const size_t faces = o.open(0x4120);
    o.u16(FACES);
    for (int32_t r = 0; r + 1 < ROWS; ++r)
        for (int32_t c = 0; c + 1 < COLUMNS; ++c) {
            // a is a cell's corner, b is to its right, d is one row on, and e is diagonal. For r =
            // 0, c = 0 this gives 0, 1, 201 and 202.
            const unsigned a = unsigned(r * COLUMNS + c), b = a + 1, d = a + COLUMNS, e = d + 1;
            // Each face takes four two-byte values: its three corners, then 7. The two faces split
            // the cell along a to e.
            o.u16(a), o.u16(b), o.u16(e), o.u16(7);
            o.u16(a), o.u16(e), o.u16(d), o.u16(7);
        }
    // The group chunk sits inside the faces chunk. It ties the material name to every face number
    // from 0 to 59,999.
    const size_t group = o.open(0x4130);
    o.bytes.append("Stone", 6);
    o.u16(FACES);
    for (int32_t f = 0; f < FACES; ++f)
        o.u16(unsigned(f));
    o.close(group);
    o.close(faces);
    o.close(mesh);
    o.close(object);
    o.close(data);
    o.close(main);
    // The file is opened only after every length has been patched.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(o.bytes.data(), 1, o.bytes.size(), file) == o.bytes.size();
    // fclose is checked as well, since buffered write errors can surface only there.
    return fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? atoi(argv[1]) : 7;
    SetMessageBoxHandler(quietBox);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Table sizes are exactly the grid plus the reserved records.
    HWND window = startMainWindow(GRID_POINTS + RESERVED_POINTS, FACES + RESERVED_OBJECTS);
    if (!window)
        return 1;

    const std::string input = argc > 2 ? argv[2] : tempFile("bench_3ds_in.3ds");
    const std::string output = tempFile("bench_3ds_out.3ds");
    if (!writeInput(input))
        return 1;
    const PluginEntries& studio = PluginTable[LIB_QN3DS];

    std::vector<double> loadTimes, saveTimes;
    for (int run = 0; run < runs; ++run) {
        // Every run starts empty, so the checks below can compare absolute last indices.
        newScene(window);
        LARGE_INTEGER start, loaded, saved;
        QueryPerformanceCounter(&start);
        studio.init(HostBlock);
        studio.load(window, input.c_str());
        QueryPerformanceCounter(&loaded);
        // The scene must hold exactly 30,351 points and 60,000 faces. Otherwise the program exits
        // 1 and leaves its files behind.
        if (LastPoint != GRID_POINTS - 1 || LastObject != FACES - 1)
            return 1;
        studio.init(HostBlock);
        studio.save(window, output.c_str());
        QueryPerformanceCounter(&saved);
        // The save time starts at the counter that ended the load, so it includes the check.
        loadTimes.push_back(seconds(start, loaded, frequency));
        saveTimes.push_back(seconds(loaded, saved, frequency));
    }
    if (argc <= 2)
        DeleteFileA(input.c_str());
    DeleteFileA(output.c_str());
    DestroyWindow(window);
    printf("load %d points, %d faces (.3ds) into an empty scene: median %.3f s over %d runs\n", GRID_POINTS, FACES,
           median(loadTimes), runs);
    printf("save the same scene (.3ds):                            median %.3f s over %d runs\n", median(saveTimes),
           runs);
    printResult("3ds_load", median(loadTimes), "s", runs, "1", "30,351 points, 60,000 faces",
                "3D Studio load into an empty scene, no popup");
    printResult("3ds_save", median(saveTimes), "s", runs, "1", "30,351 points, 60,000 faces", "3D Studio save");
    return 0;
}
