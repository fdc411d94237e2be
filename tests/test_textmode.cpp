// The text readers open their files in binary and translate line ends
// themselves, block by block. Whatever the line ends, Ctrl-Z bytes and block
// size, each must make exactly the scene, and show exactly the boxes, that
// it makes when the C runtime's own text mode reads the file.
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "plugins/qndxf/qndxf.h"
#include "plugins/qnnff/qnnff.h"
#include "plugins/qnraw/qnraw.h"
#include "plugins/qnwavefr/qnwavefr.h"
#include "plugins/support/textscan.h"
#include "scene/util.h"
#include "tests/support/duehost.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/toolstate.h"

namespace {

using qntest::DueHost;
using qntest::LoadScene;

std::string hex(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<const unsigned char*>(data)[i];
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

size_t objectSize(int16_t kind)
{
    switch (kind) {
    case OBJ_SPHERE: return sizeof(SphereRec);
    case OBJ_POLYGON: return sizeof(PolygonRec);
    case OBJ_ANNULUS: return sizeof(AnnulusRec);
    case OBJ_SUPERQUADRIC: return sizeof(SuperQuadricRec);
    case OBJ_PARALLELOGRAM: return sizeof(ParallelogramRec);
    case OBJ_WAVESOURCE: return sizeof(WaveSourceRec);
    case OBJ_LIGHTSOURCE: return sizeof(LightSourceRec);
    default: return sizeof(ObjectHeader);
    }
}

// Every record of the scene, byte for byte, then the boxes and progress
// texts of the load in order.
std::vector<std::string> sceneRecords(const DueHost& recording)
{
    std::vector<std::string> records;
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        records.push_back("point " + std::to_string(i) + ": " + hex(&p->x, 3 * sizeof(double)) + " " +
                          std::to_string(p->active));
    }
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        records.push_back("object " + std::to_string(i) + ": " + hex(o, objectSize(o->header.kind)));
    }
    for (int16_t i = 0; i <= LastAttribute; ++i)
        records.push_back("attribute " + std::to_string(i) + ": " + hex(AttributeTable[i], sizeof(AttributeRec)));
    records.push_back("globals: " + hex(GlobalSettings, sizeof(GlobalRec)));
    for (const std::string& event : recording.events)
        records.push_back(event);
    return records;
}

class TextMode : public qntest::MainWindowTest {
protected:
    void TearDown() override
    {
        TextReadBlock = 0;
        TextReadByRuntime = false;
        qntest::MainWindowTest::TearDown();
    }

    // The scene that `reader` makes of `bytes` in a fresh database.
    std::vector<std::string> load(LoadScene reader, const std::string& bytes, bool byRuntime, size_t block)
    {
        dir.write("scene.txt", bytes);
        // The side file of the Wavefront reader, listed in boxes.
        dir.write("scene.mtl", bytes);
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        TextReadByRuntime = byRuntime;
        TextReadBlock = block;
        DueHost recording;
        qntest::LoadWithDueHost(reader, dir.path() + "\\scene.txt", recording);
        TextReadByRuntime = false;
        TextReadBlock = 0;
        return sceneRecords(recording);
    }

    qntest::ScratchDir dir;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The same file in every way of ending lines and text that text mode
// treats apart.
struct Variant {
    const char* name;
    std::string (*make)(const std::string& lf);
};
const Variant Variants[] = {
    {"LF", [](const std::string& lf) { return lf; }},
    {"CR LF", [](const std::string& lf) { return replaceAll(lf, "\n", "\r\n"); }},
    {"lone CR", [](const std::string& lf) { return replaceAll(lf, "\n", "\r"); }},
    {"CR CR LF", [](const std::string& lf) { return replaceAll(lf, "\n", "\r\r\n"); }},
    {"CR LF and LF in turn",
     [](const std::string& lf) {
         std::string text;
         bool crlf = false;
         for (char c : lf) {
             if (c == '\n' && (crlf = !crlf))
                 text += '\r';
             text += c;
         }
         return text;
     }},
    {"LF CR", [](const std::string& lf) { return replaceAll(lf, "\n", "\n\r"); }},
    {"no final line end",
     [](const std::string& lf) { return replaceAll(lf.substr(0, lf.size() - 1), "\n", "\r\n"); }},
    {"Ctrl-Z at the end", [](const std::string& lf) { return replaceAll(lf, "\n", "\r\n") + "\x1a"; }},
    {"Ctrl-Z then more", [](const std::string& lf) { return replaceAll(lf, "\n", "\r\n") + "\x1a" + lf; }},
    {"Ctrl-Z in the middle",
     [](const std::string& lf) {
         const std::string text = replaceAll(lf, "\n", "\r\n");
         return text.substr(0, text.size() / 2) + "\x1a" + text.substr(text.size() / 2);
     }},
    {"CR before Ctrl-Z",
     [](const std::string& lf) {
         const std::string text = replaceAll(lf, "\n", "\r\n");
         return text.substr(0, text.size() / 2) + "\r\x1a" + text;
     }},
    {"CR at the very end", [](const std::string& lf) { return replaceAll(lf, "\n", "\r\n") + "\r"; }},
    {"Ctrl-Z first", [](const std::string& lf) { return "\x1a" + lf; }},
};

struct Format {
    const char* name;
    LoadScene reader;
    std::string lf;  // the file with LF line ends
};

std::string dxfFace(int n)
{
    const std::string v = std::to_string(n);
    return "  0\n3DFACE\n  8\nLayer " + v + "\n 10\n" + v + ".5\n 20\n0\n 30\n1\n 11\n1\n 21\n" + v +
           "\n 31\n0\n 12\n0\n 22\n1\n 32\n-" + v + "\n 13\n0\n 23\n1\n 33\n-" + v + "\n";
}

std::vector<Format> formats()
{
    std::string raw, nff = "b 0.1 0.2 0.3\n# a comment line\n", obj = "mtllib scene.mtl\nnewmtl Red Glass\n",
                     dxf = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 12; ++i) {
        const std::string v = std::to_string(i);
        raw += "Part " + v + "  of the model\n" + v + " 0 0 1 0.25 0 0 1e1 -" + v + "\n1 2 3\t4 5 6 7 8 9\n";
        nff += "f " + v + " 0 0 1 0 0 0 0\ns " + v + " 0 0 1.5\np 3\n0 0 " + v + "\n1 0 0\n0 1 0\n";
        obj += "v " + v + " 0 0\nv 1 " + v + ".5 0\nv 0 1 -" + v + "\n# comment\ng group " + v + "\nf -3 -2 -1\n";
        dxf += dxfFace(i);
    }
    dxf += "  0\nENDSEC\n  0\nEOF\n";
    return {{"RAW", LoadRAWScene, raw},
            {"NFF", LoadNFFScene, nff},
            {"Wavefront", LoadWavefrontScene, obj},
            {"DXF", LoadDXFScene, dxf}};
}

// Every format, every variant, blocks from two bytes (a CR LF split at every
// place) to the whole buffer: the scene and boxes of the runtime's text mode.
TEST_F(TextMode, TranslationMakesTheSceneOfTheRuntimesTextMode)
{
    for (const Format& format : formats()) {
        for (const Variant& variant : Variants) {
            const std::string bytes = variant.make(format.lf);
            const std::vector<std::string> reference = load(format.reader, bytes, true, 0);
            for (size_t block : {size_t(0), size_t(2), size_t(3), size_t(5), size_t(64)}) {
                SCOPED_TRACE(std::string(format.name) + ", " + variant.name + ", block " + std::to_string(block));
                EXPECT_EQ(load(format.reader, bytes, false, block), reference);
            }
        }
    }
}

// The reference itself sees what text mode means: a variant whose line ends
// text mode turns into LF makes the scene of the LF file, and one that ends
// at a Ctrl-Z makes less than the whole file.
TEST_F(TextMode, ReferenceSeesTextMode)
{
    for (const Format& format : formats()) {
        SCOPED_TRACE(format.name);
        const std::vector<std::string> lf = load(format.reader, format.lf, true, 0);
        EXPECT_EQ(load(format.reader, replaceAll(format.lf, "\n", "\r\n"), true, 0), lf);
        EXPECT_EQ(load(format.reader, replaceAll(format.lf, "\n", "\r\n") + "\x1a" + "garbage 1 2\n", true, 0), lf);
        EXPECT_NE(load(format.reader, format.lf.substr(0, format.lf.size() / 2) + "\x1a" +
                                          format.lf.substr(format.lf.size() / 2),
                       true, 0),
                  lf);
    }
}


// The lines that the shared scanner reads from `bytes`, each through the
// rest-of-line scan and through a character scan that asks TakeLineEnd
// where each line ends; both must agree.
std::vector<std::string> scannedLines(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return {"cannot write " + path};
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    std::vector<std::string> byRest, byChar;
    auto scan = std::make_unique<TextScanner>();
    file = fopen(path.c_str(), "rb");
    StartBinaryTextScanner(scan.get(), file);
    while (PeekChar(scan.get()) != TEXT_END) {
        char text[64];
        size_t length;
        ScanRestOfLine(scan.get(), text, sizeof text, &length);
        byRest.emplace_back(text, length);
    }
    fclose(file);
    file = fopen(path.c_str(), "rb");
    StartBinaryTextScanner(scan.get(), file);
    for (int c = NextChar(scan.get()); c != TEXT_END;) {
        std::string line;
        for (; c != TEXT_END && !TakeLineEnd(scan.get(), c); c = NextChar(scan.get()))
            line += char(c);
        byChar.push_back(line);
        if (c != TEXT_END)
            c = NextChar(scan.get());
    }
    fclose(file);
    if (byRest != byChar)
        byRest.push_back("(a character scan reads other lines)");
    return byRest;
}

// Where lines end, as every line-based reader sees it: LF, CR LF, LF CR and a
// CR alone are each one line end, two of the same make an empty line between,
// and so does a CR LF or LF CR doubled. Read by the runtime's text mode and
// by the scanner's own translation, in blocks that split a line end.
TEST_F(TextMode, EachKindOfLineEndIsOneLineEnd)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF CR", "a\n\rb\n\r", {"a", "b"}},
        {"a CR alone", "a\rb\r", {"a", "b"}},
        {"CR CR LF", "a\r\r\nb\r\r\n", {"a", "b"}},
        {"LF CR, the last line without its end", "a\n\rb", {"a", "b"}},
        {"LF LF", "a\n\nb\n", {"a", "", "b"}},
        {"CR CR", "a\r\rb\r", {"a", "", "b"}},
        {"CR LF CR LF", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"LF CR LF CR", "a\n\r\n\rb\n\r", {"a", "", "b"}},
        {"LF CR LF", "a\n\r\nb\n", {"a", "", "b"}},
        {"LF CR CR", "a\n\r\rb\r", {"a", "", "b"}},
        {"LF CR CR LF", "a\n\r\r\nb\n", {"a", "", "b"}},
        {"CR LF, then a CR alone, as text mode hands it on: LF CR", "a\r\n\rb\r", {"a", "b"}},
        {"empty lines at the start", "\n\r\n\rb\n\r", {"", "", "b"}},
    };
    const std::string path = dir.path() + "\\lines.txt";
    for (const auto& c : cases) {
        for (bool byRuntime : {true, false}) {
            for (size_t block : {size_t(0), size_t(2), size_t(3)}) {
                SCOPED_TRACE(std::string(c.name) + (byRuntime ? ", runtime" : ", translated") + ", block " +
                             std::to_string(block));
                TextReadByRuntime = byRuntime;
                TextReadBlock = block;
                EXPECT_EQ(scannedLines(path, c.bytes), c.lines);
            }
        }
    }
}

}  // namespace
