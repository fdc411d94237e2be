// One suite that every scene format passes, instantiated over the format
// table that the fuzz build uses too (fuzz/formats.cmake): each format's
// library, driven through its exports on the real main window, brings back
// or counts every kind of record, reads its own files back alike and saves
// them again the same, stops a file larger than the tables with one box and
// keeps what fits, says so when a file is cut short (and says nothing of
// padding after a whole binary file, nor of the ways text files end their
// lines), and leaves its progress texts on the last one. What is particular
// to one format stays in its own test file.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/everykind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/sceneview.h"
#include "tests/support/testsupport.h"
#include "view/statuspopup.h"

namespace {

// One row of the format table.
struct FormatRow {
    const char* name;
    PluginLibrary library;
    const char* extension;
    int sharesPoints;        // its loads refer to points already in the scene
    double precision;        // relative, of the numbers saved; 0: no round trip
    const char* mode;        // "all": every object comes back; "faces": only faces do
    int namesBack;           // a face's attribute name: 1 comes back, 2 when printable, 0 never
    double colourPrecision;  // absolute, of a face's diffuse colour; 0: not carried
};

const FormatRow Formats[] = {
#include "formatrows.inc"
};

void PrintTo(const FormatRow& row, std::ostream* out) { *out << row.name; }

// The entry points at their fixed ordinals.
enum { ORDINAL_SAVE = 2, ORDINAL_LOAD = 3, ORDINAL_INIT = 4 };

// --------------------------------------------------------------- scene views

using qntest::FaceView;
using qntest::ObjectView;
using qntest::SceneView;

// The scene's objects grouped by kind, each kind in scene order.
SceneView viewScene()
{
    SceneView view = qntest::ViewScene();
    view.objects = qntest::ByKind(view.objects);
    return view;
}

// ------------------------------------------------------------------ fixture

class FormatSuite : public qntest::FormatTest, public ::testing::WithParamInterface<FormatRow> {
protected:
    FormatSuite() : FormatTest(GetParam().library, GetParam().extension) {}

    void init() const
    {
        auto start = reinterpret_cast<PluginInitProc>(entry(ORDINAL_INIT));
        ASSERT_NE(start, nullptr);
        start(HostBlock);
    }
    void loadWithLibrary(const std::string& file) override
    {
        auto read = reinterpret_cast<PluginFileProc>(entry(ORDINAL_LOAD));
        ASSERT_NE(read, nullptr);
        init();
        read(window(), file.c_str());
    }
    void write(const std::string& file)
    {
        auto save = reinterpret_cast<PluginFileProc>(entry(ORDINAL_SAVE));
        ASSERT_NE(save, nullptr);
        init();
        save(window(), file.c_str());
    }
    std::string scratch(const char* stem) const { return path((std::string(stem) + "." + GetParam().extension).c_str()); }

    // Saves the scene to `file` with the library's writer (its box, if any,
    // forgotten), then loads that file into a new scene, which must come
    // without a box.
    void saveAndReload(const std::string& file)
    {
        write(file);
        fileNew();
        boxes.clear();
        load(file);
        EXPECT_TRUE(boxes.boxes().empty()) << "its own file: " << qntest::BoxTexts(boxes);
        boxes.clear();
    }

    // The scene the checks start from: `triangles` triangles on points of
    // their own, at coordinates no binary fraction holds, alternating
    // between two attributes with names and colours, and `spheres` spheres.
    void buildScene(int triangles, int spheres = 1)
    {
        AttributeRec* clay = AttributeTable[0];
        snprintf(clay->name, sizeof clay->name, "Clay");
        const double clayColour[3] = {0.8, 0.4, 0.2};
        memcpy(clay->diffuse, clayColour, sizeof clayColour);
        const int16_t slate = NewAttribute();
        snprintf(AttributeTable[slate]->name, sizeof AttributeTable[slate]->name, "Slate");
        const double slateColour[3] = {0.2, 0.4, 0.6};
        memcpy(AttributeTable[slate]->diffuse, slateColour, sizeof slateColour);
        for (int t = 0; t < triangles; ++t) {
            const double x = t / 3.0 - 1.1, y = 0.7 - t / 7.0;
            PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            f.pointA = qntest::AddFixturePoint(window(), {x, y, 0.1});
            f.pointB = qntest::AddFixturePoint(window(), {x + 1.0 / 3, y + 0.2, -0.3});
            f.pointC = qntest::AddFixturePoint(window(), {x + 0.1, y + 2.0 / 3, 0.9});
            f.attribute = t % 2 ? slate : 0;
        }
        for (int k = 0; k < spheres; ++k) {
            SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
            s.center = qntest::AddFixturePoint(window(), {1.0 / 7 + k, 2.0 / 7, -3.0 / 7});
            s.radius = 1.25;
            s.attribute = slate;
        }
    }
};

// --------------------------------------------------------------- the checks

bool close(double a, double b, double precision)
{
    return fabs(a - b) <= precision * fmax(1.0, fmax(fabs(a), fabs(b)));
}

bool printable(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            return false;
    return true;
}

// Each record of the scene of every kind comes back (as itself or, where
// the format holds faces only, a parallelogram as two triangles) or is
// counted in the one box after the save.
TEST_P(FormatSuite, EveryKindComesBackOrIsCounted)
{
    const qntest::EveryKindRow* row = qntest::EveryKindRowOf(library);
    ASSERT_NE(row, nullptr) << "tests/support/everykind.h has no row for this writer";
    fileNew();
    qntest::BuildOneKindEach(window());
    const std::string file = path(row->file);
    boxes.clear();
    write(file);
    const qntest::Counted counted = qntest::CountedIn(row->fates);
    if (counted.total())
        qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(counted.objects, counted.points).c_str()}});
    else
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    if (row->written.empty()) {
        fileNew();
        boxes.clear();
        load(file);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(qntest::DescribeSceneObjects(!row->inOrder), qntest::BackIn(row->fates, !row->inOrder));
        for (int32_t i = 0; row->pointsShown && i <= LastPoint; ++i)
            EXPECT_EQ(int(PointTable[i]->active), 1) << "point " << i;
        // No object comes back picked.
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_EQ(ObjectTable[i]->header.active, 0) << "object " << i;
        if (row->pointsBack >= 0) {
            EXPECT_EQ(LastPoint + 1, row->pointsBack);
        }
        for (const qntest::Corner& c : row->pointsAt)
            EXPECT_TRUE(qntest::ScenePointAt(c)) << qntest::DescribeCorner(c);
    } else {
        // The program does not read this format back: the file holds a text
        // for each object it carries.
        const std::string text = qntest::ReadWholeFile(file);
        for (const char* part : row->written)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
}

// What the format reads from its own file, saved again, is saved to the same
// bytes, and reads back alike within the format's precision: every object
// (when the save left nothing out), or every face with its attribute's name
// and colour as far as the format carries them (any other object counted).
TEST_P(FormatSuite, ItsOwnSceneSavesAgainTheSameAndReadsBackAlike)
{
    const FormatRow& format = GetParam();
    if (format.precision == 0)
        GTEST_SKIP() << "the format table gives it no round trip";
    const bool facesOnly = strcmp(format.mode, "faces") == 0;
    buildScene(6);
    saveAndReload(scratch("source"));
    ASSERT_GE(LastObject, 0) << "nothing of the scene came back";

    const SceneView first = viewScene();
    long others = 0;
    const std::vector<FaceView> firstFaces = facesOnly ? qntest::ViewFaces(&others) : std::vector<FaceView>();
    if (facesOnly) {
        ASSERT_FALSE(firstFaces.empty());
    }
    // One name for both saves: a format that names a side file inside
    // writes the same name twice.
    const std::string saved = scratch("saved");
    boxes.clear();
    write(saved);
    const bool leftOut = !boxes.boxes().empty();
    if (others > 0) {
        EXPECT_TRUE(leftOut) << others << " objects that are no faces were left out without a word";
    }
    const std::string firstFile = qntest::ReadWholeFile(saved);
    ASSERT_FALSE(firstFile.empty());
    saveAndReload(saved);
    const SceneView second = viewScene();
    if (facesOnly) {
        const std::vector<FaceView> secondFaces = qntest::ViewFaces(&others);
        ASSERT_EQ(secondFaces.size(), firstFaces.size());
        for (size_t i = 0; i < firstFaces.size(); ++i) {
            SCOPED_TRACE("face " + std::to_string(i));
            for (int k = 0; k < 9; ++k)
                EXPECT_TRUE(close(firstFaces[i].corners[k], secondFaces[i].corners[k], format.precision))
                    << firstFaces[i].corners[k] << " became " << secondFaces[i].corners[k];
            if (format.namesBack == 1 || (format.namesBack == 2 && printable(firstFaces[i].name))) {
                EXPECT_EQ(secondFaces[i].name, firstFaces[i].name);
            }
            if (format.colourPrecision > 0) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(secondFaces[i].colour[k], firstFaces[i].colour[k], format.colourPrecision);
            }
        }
    } else if (!leftOut) {
        ASSERT_EQ(second.objects.size(), first.objects.size());
        for (size_t i = 0; i < first.objects.size(); ++i) {
            SCOPED_TRACE("object " + std::to_string(i));
            const ObjectView& a = first.objects[i];
            const ObjectView& b = second.objects[i];
            ASSERT_EQ(b.kind, a.kind);
            if (first.attributeColours == second.attributeColours) {
                EXPECT_EQ(b.attribute, a.attribute);
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(close(a.colour[k], b.colour[k], format.precision)) << "colour " << k;
            ASSERT_EQ(b.values.size(), a.values.size());
            for (size_t k = 0; k < a.values.size(); ++k)
                EXPECT_TRUE(close(a.values[k], b.values[k], format.precision))
                    << "value " << k << ": " << a.values[k] << " became " << b.values[k];
        }
    }
    boxes.clear();
    write(saved);
    const std::string secondFile = qntest::ReadWholeFile(saved);
    size_t at = 0;
    while (at < firstFile.size() && at < secondFile.size() && firstFile[at] == secondFile[at])
        ++at;
    EXPECT_TRUE(secondFile == firstFile) << "the second save differs from the first at byte " << at << " (sizes "
                                         << firstFile.size() << ", " << secondFile.size() << ")";
}

// A file of more records than the tables hold: the load stops with its box
// when the table runs out, and keeps what fits, the table that ran out full.
// (A reader that reads on after a refused chunk says so once per chunk,
// never once per record.)
TEST_P(FormatSuite, AFileLargerThanTheTablesStopsWithItsBoxAndKeepsWhatFits)
{
    buildScene(24, 24);
    const std::string file = scratch("large");
    saveAndReload(file);
    const int32_t points = LastPoint + 1, objects = LastObject + 1;
    ASSERT_GT(objects, 2);
    // The fresh database keeps three points and two objects for itself.
    qntest::Limits roomForPoints, roomForObjects;
    roomForPoints.points = 3 + points / 2;
    roomForObjects.objects = 2 + objects / 2;
    const struct {
        const char* table;
        qntest::Limits limits;
    } cases[] = {{"points", roomForPoints}, {"objects", roomForObjects}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("room for half the ") + c.table);
        Restart(c.limits);
        boxes.clear();
        load(file);
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_LE(boxes.boxes().size(), 3u) << qntest::BoxTexts(boxes);
        if (c.limits.points < qntest::Limits().points) {
            EXPECT_EQ(LastPoint + 1, points / 2);
        } else {
            EXPECT_EQ(LastObject + 1, objects / 2);
        }
    }
}

// Formats of command lines with neither counts nor an end mark: a file cut
// where a line ends reads as a shorter whole file. Where a format's files
// may end without a line end (NFF from other programs, scripts typed by
// hand, Wavefront files of many writers), a cut inside the last word of a
// line may read whole too: the word is a shorter number; and a Wavefront
// line reads as a whole record once its group name, or three numbers of a
// vertex or face, have begun. Every other cut says so.
bool CutMayReadWhole(const char* format, const std::string& whole, size_t cut)
{
    const bool atLineEnd = cut > 0 && (whole[cut - 1] == '\n' || whole[cut - 1] == '\r');
    // TART reads a missing number as 0: a cut reads whole unless the last
    // command still wanted a number; test_tart pins which cuts say so.
    if (strcmp(format, "tart") == 0)
        return true;
    if (strcmp(format, "wavefront") == 0) {
        const size_t newline = cut > 0 ? whole.rfind('\n', cut - 1) : std::string::npos;
        const size_t start = newline == std::string::npos ? 0 : newline + 1;
        const std::string line = whole.substr(start, cut - start);
        int words = 0;
        for (size_t i = 0; i < line.size(); ++i)
            words += line[i] != ' ' && (i == 0 || line[i - 1] == ' ') ? 1 : 0;
        return atLineEnd || (!line.empty() && line[0] == 'g') || words >= 4;
    }
    for (const char* name : {"script", "nff"})
        if (strcmp(format, name) == 0) {
            size_t at = cut;
            while (at < whole.size() && whole[at] != ' ' && whole[at] != '\t' && whole[at] != '\r' &&
                   whole[at] != '\n')
                ++at;
            return atLineEnd || at == whole.size() || whole[at] == '\r' || whole[at] == '\n';
        }
    return false;
}

// A file cut short at several places: one box says so (the "stopped early"
// box or the format's own box for damage), never silence, and the scene
// holds only sound records (load() checks it).
TEST_P(FormatSuite, AFileCutShortSaysSoInOneBox)
{
    buildScene(6);
    const std::string file = scratch("whole");
    saveAndReload(file);
    const std::string whole = qntest::ReadWholeFile(file);
    ASSERT_GT(whole.size(), 16u);
    for (size_t eighth = 1; eighth < 8; ++eighth) {
        const size_t cut = whole.size() * eighth / 8;
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        fileNew();
        boxes.clear();
        loadBytes(whole.substr(0, cut));
        if (CutMayReadWhole(GetParam().name, whole, cut)) {
            EXPECT_LE(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
        } else {
            EXPECT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
        }
    }
}

// ------------------------------------------------------- binary layouts

// Fields of a file as the format lays them out.
uint32_t U16LEAt(const std::string& f, size_t at) { return uint8_t(f[at]) | uint32_t(uint8_t(f[at + 1])) << 8; }
uint32_t U32LEAt(const std::string& f, size_t at) { return U16LEAt(f, at) | U16LEAt(f, at + 2) << 16; }
uint32_t U32BEAt(const std::string& f, size_t at)
{
    return uint32_t(uint8_t(f[at])) << 24 | uint32_t(uint8_t(f[at + 1])) << 16 | uint32_t(uint8_t(f[at + 2])) << 8 |
           uint8_t(f[at + 3]);
}

// Where each chunk or record of a file starts, the header left aside. They
// are walked here by the formats' published layouts (ids, sizes, counts),
// not by the readers: a file cut exactly there looks, to a reader that
// trusts only what it has read, like a whole file with fewer chunks.
using StartList = std::vector<size_t>;

// IFF chunks from `at` to `end`: a four-character id, a 32-bit size, the
// body, padded to an even length where `padded`; the bodies of the ids in
// `nested` hold chunks themselves.
void IffStarts(const std::string& f, size_t at, size_t end, bool bigEndian, bool padded,
               const std::vector<std::string>& nested, StartList* starts)
{
    while (at + 8 <= end) {
        starts->push_back(at);
        const uint32_t size = bigEndian ? U32BEAt(f, at + 4) : U32LEAt(f, at + 4);
        const std::string id = f.substr(at, 4);
        if (std::find(nested.begin(), nested.end(), id) != nested.end())
            IffStarts(f, at + 8, std::min(end, at + 8 + size), bigEndian, padded, nested, starts);
        at += 8 + size + (padded ? size % 2 : 0);
    }
}

StartList FormStarts(const std::string& f, bool bigEndian, bool padded, const std::vector<std::string>& nested = {})
{
    StartList starts;
    IffStarts(f, 12, f.size(), bigEndian, padded, nested, &starts);
    return starts;
}

// 3D Studio: a 16-bit id and a 32-bit length that counts its 6-byte header;
// the containers hold chunks, an object after its zero-terminated name.
void StudioStarts(const std::string& f, size_t at, size_t end, StartList* starts)
{
    while (at + 6 <= end) {
        starts->push_back(at);
        const uint32_t id = U16LEAt(f, at), length = U32LEAt(f, at + 2);
        size_t body = at + 6;
        if (id == 0x4000)
            body = f.find('\0', body) + 1;
        if (id == 0x3D3D || id == 0x4000 || id == 0x4100 || id == 0xAFFF)
            StudioStarts(f, body, std::min<size_t>(end, at + length), starts);
        at += length;
    }
}

// 3D WorkShop: the header with its object table, then the chunks, each a
// 16-bit type with the records of the object it names.
StartList WorkshopStarts(const std::string& f)
{
    const bool named = U16LEAt(f, 0) == 3149;
    size_t at = 11;
    at += 2 + U16LEAt(f, at) * 6 + 12;
    const uint32_t objects = U16LEAt(f, at);
    at += 2;
    std::vector<std::pair<uint32_t, uint32_t>> counts;  // vertices, faces
    for (uint32_t i = 0; i < objects; ++i) {
        const size_t p = at + 2 + (named ? 9 : 0);
        counts.emplace_back(U32LEAt(f, p + 1), U32LEAt(f, p + 5));
        at = p + 1 + 4 + 4 + 2 + 4;
    }
    at += 2;
    at += 2 + U16LEAt(f, at) * 16;
    at += 2 + (U16LEAt(f, at) == 1 ? 20 : 0);
    const uint32_t chunks = U32LEAt(f, at);
    at += 4;
    StartList starts;
    for (uint32_t c = 0; c < chunks && at + 8 <= f.size(); ++c) {
        starts.push_back(at);
        const uint32_t type = U16LEAt(f, at);
        const auto& count = counts.at(U16LEAt(f, at + 6) - 1);
        at += 8 + (type == 7 ? count.first * 24 : type == 1 ? count.first * 6 : count.second * 8);
    }
    return starts;
}

// NAPCAD/3D: after the header, tagged records up to the closing tag; a
// polygon's count is the fifth byte after its tag.
StartList NapcadStarts(const std::string& f)
{
    StartList starts;
    for (size_t at = 10632; at < f.size();) {
        starts.push_back(at);
        const uint8_t tag = uint8_t(f[at]);
        EXPECT_TRUE(tag == 0 || tag == 2) << "a record this walk does not know, tag " << int(tag);
        if (tag != 2)
            break;
        at += 6 + size_t(uint8_t(f[at + 5])) * 24;
    }
    return starts;
}

// A Sculptura scene: its header, then objects of a header and the arrays
// its point, edge and face counts size.
StartList SculpturaStarts(const std::string& f)
{
    StartList starts;
    for (size_t at = 46; at + 65 <= f.size();) {
        starts.push_back(at);
        at += 65 + U16LEAt(f, at + 47) * 12 + U16LEAt(f, at + 49) * 4 + U16LEAt(f, at + 51) * 6;
    }
    return starts;
}

// A binary format: where its chunks start and, where its header gives the
// length of the whole file, where that length lies.
struct BinaryLayout {
    const char* name;
    StartList (*starts)(const std::string& file);
    int lengthAt;         // offset of the 32-bit length; -1: the header gives none
    bool bigEndian;
    uint32_t lengthBase;  // bytes of the file that the length does not count
};

const BinaryLayout BinaryLayouts[] = {
    {"qnd", [](const std::string& f) { return FormStarts(f, false, false); }, 4, true, 8},
    {"sculpt", [](const std::string& f) { return FormStarts(f, true, false); }, 4, true, 8},
    {"envisage", [](const std::string& f) { return FormStarts(f, true, false); }, 4, true, 8},
    {"lightwave", [](const std::string& f) { return FormStarts(f, true, true); }, 4, true, 8},
    {"imagine", [](const std::string& f) { return FormStarts(f, true, true, {"OBJ ", "DESC"}); }, 4, true, 8},
    {"3ds",
     [](const std::string& f) {
         StartList starts;
         StudioStarts(f, 6, f.size(), &starts);
         return starts;
     },
     2, false, 0},
    {"3dws", WorkshopStarts, -1, false, 0},
    {"napcad", NapcadStarts, -1, false, 0},
    {"sculptura", SculpturaStarts, -1, false, 0},
};

const BinaryLayout* LayoutOf(const char* format)
{
    for (const BinaryLayout& layout : BinaryLayouts)
        if (strcmp(format, layout.name) == 0)
            return &layout;
    return nullptr;
}

bool IsBinary(const char* format) { return LayoutOf(format) != nullptr; }

bool SaysDamaged(const qntest::MessageBoxRecorder& boxes)
{
    return boxes.boxes().size() == 1 && boxes.boxes()[0].text.find("Damaged ") != std::string::npos;
}

// A binary file that holds less than its header says (cut exactly where a
// chunk or record starts, so that every chunk it holds is whole, or with a
// header length beyond its end) was cut short: the damage box says so once,
// and what came before the cut stays.
TEST_P(FormatSuite, AFileShorterThanItsHeaderSaysIsDamage)
{
    const BinaryLayout* layout = LayoutOf(GetParam().name);
    if (!layout)
        GTEST_SKIP() << "a text format";
    buildScene(6);
    const std::string file = scratch("whole");
    saveAndReload(file);
    const std::string whole = qntest::ReadWholeFile(file);
    const int32_t points = LastPoint + 1, objects = LastObject + 1;

    const StartList starts = layout->starts(whole);
    ASSERT_GE(starts.size(), 2u) << "the walk found too few chunks to cut at";
    for (size_t cut : starts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        ASSERT_LT(cut, whole.size());
        fileNew();
        boxes.clear();
        loadBytes(whole.substr(0, cut));
        EXPECT_TRUE(SaysDamaged(boxes)) << qntest::BoxTexts(boxes);
        EXPECT_LE(LastPoint + 1, points);
        EXPECT_LE(LastObject + 1, objects);
    }

    if (layout->lengthAt < 0)
        return;  // the cuts above are where its counts run past the end
    std::string longer = whole;
    const uint32_t length = uint32_t(whole.size()) - layout->lengthBase + 100;
    longer.replace(size_t(layout->lengthAt), 4, layout->bigEndian ? qntest::BE32(length) : qntest::LE32(length));
    SCOPED_TRACE("a header length 100 bytes beyond the file");
    fileNew();
    boxes.clear();
    loadBytes(longer);
    EXPECT_TRUE(SaysDamaged(boxes)) << qntest::BoxTexts(boxes);
    EXPECT_EQ(LastPoint + 1, points);
    EXPECT_EQ(LastObject + 1, objects);
}

// Bytes after a whole binary file (padding that file transfers and some
// tools add past the form or main chunk that the header gives): the file
// reads as it reads alone, without a word.
TEST_P(FormatSuite, PaddingAfterAWholeFileIsNoDamage)
{
    if (!IsBinary(GetParam().name))
        GTEST_SKIP() << "a text format";
    buildScene(6);
    const std::string file = scratch("whole");
    saveAndReload(file);
    const std::string whole = qntest::ReadWholeFile(file);
    const std::vector<std::array<double, 3>> points = qntest::ScenePoints();
    const int32_t objects = LastObject + 1;
    const struct {
        const char* name;
        std::string bytes;
    } paddings[] = {
        {"3 zero bytes", std::string(3, '\0')},
        {"128 zero bytes", std::string(128, '\0')},
        {"128 bytes of 0xFF", std::string(128, '\xff')},
        {"a whole chunk of no known kind", std::string("\x34\x12\x08\0\0\0\0\0", 8)},
    };
    for (const auto& padding : paddings) {
        SCOPED_TRACE(padding.name);
        fileNew();
        boxes.clear();
        loadBytes(whole + padding.bytes);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(qntest::ScenePoints(), points);
        EXPECT_EQ(LastObject + 1, objects);
    }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// What a text file made of the scene: its points, its objects and the
// names of its attributes.
struct TextScene {
    std::vector<std::array<double, 3>> points;
    int32_t objects;
    std::vector<std::string> names;
    bool operator==(const TextScene& o) const { return points == o.points && objects == o.objects && names == o.names; }
};
TextScene ReadTextScene()
{
    TextScene scene = {qntest::ScenePoints(), LastObject + 1, {}};
    for (int16_t i = 0; i <= LastAttribute; ++i)
        scene.names.emplace_back(AttributeTable[i]->name);
    return scene;
}
void PrintTo(const TextScene& scene, std::ostream* out)
{
    *out << scene.points.size() << " points, " << scene.objects << " objects, attributes";
    for (const std::string& name : scene.names)
        *out << " \"" << name << "\"";
}

// A text file read with its lines ended in every way that text files come
// with (CR LF, CR CR LF as some copies make of it, a CR alone as old
// Macintosh systems saved it, LF CR as some converters leave it, no end to
// the last line as many programs write it), or with the byte order mark
// that Windows editors put first, makes the scene of the same file with LF
// line ends, without a word.
TEST_P(FormatSuite, TextReadsAlikeWhateverEndsItsLines)
{
    if (IsBinary(GetParam().name))
        GTEST_SKIP() << "a binary format";
    buildScene(6);
    const std::string file = scratch("lines");
    saveAndReload(file);
    const std::string lf = ReplaceAll(qntest::ReadWholeFile(file), "\r\n", "\n");
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    ASSERT_EQ(lf.back(), '\n');
    fileNew();
    loadBytes(lf);
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    const TextScene reference = ReadTextScene();
    ASSERT_GT(reference.objects, 0);

    const struct {
        const char* name;
        std::string bytes;
        bool lastLineEnds;
    } variants[] = {
        {"CR LF", ReplaceAll(lf, "\n", "\r\n"), true},
        {"CR CR LF", ReplaceAll(lf, "\n", "\r\r\n"), true},
        {"a CR alone", ReplaceAll(lf, "\n", "\r"), true},
        {"LF CR", ReplaceAll(lf, "\n", "\n\r"), true},
        {"a byte order mark first", "\xEF\xBB\xBF" + ReplaceAll(lf, "\n", "\r\n"), true},
        {"no end to the last line", lf.substr(0, lf.size() - 1), false},
    };
    for (const auto& variant : variants) {
        // Every line of a TART file ends: one that does not was cut.
        if (strcmp(GetParam().name, "tart") == 0 && !variant.lastLineEnds)
            continue;
        SCOPED_TRACE(variant.name);
        fileNew();
        boxes.clear();
        loadBytes(variant.bytes);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(ReadTextScene(), reference);
    }
}

// The texts that the program's popup is sent during a load, which it paints
// at most every 15 ms, are texts that a popup taking every text is sent,
// and leave each line on the last text it was sent.
std::vector<std::pair<WPARAM, std::string>> PopupTexts;
HWND WatchedPopup;

LRESULT CALLBACK watchPopup(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == WatchedPopup && call->message == WM_COMMAND && call->lParam)
        PopupTexts.emplace_back(call->wParam, reinterpret_cast<const char*>(call->lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_P(FormatSuite, ThePopupIsLeftOnTheLastTextOfEachLine)
{
    buildScene(90, 10);
    const std::string file = scratch("progress");
    saveAndReload(file);

    qntest::ProgressRecorder everyText;
    fileNew();
    StatusPopup = everyText.window();
    load(file);
    StatusPopup = nullptr;
    const auto all = everyText.lines;

    fileNew();
    WatchedPopup = OpenStatusPopup();
    ASSERT_NE(WatchedPopup, nullptr);
    PopupTexts.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watchPopup, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    load(file);
    UnhookWindowsHookEx(hook);
    CloseStatusPopup();
    WatchedPopup = nullptr;
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);

    // A reader that reports nothing reports nothing to either.
    EXPECT_EQ(PopupTexts.empty(), all.empty());
    for (const auto& sent : PopupTexts)
        EXPECT_NE(std::find(all.begin(), all.end(), sent), all.end()) << "not a text of the load: " << sent.second;
    std::map<WPARAM, std::string> lastOfAll, lastSent;
    for (const auto& line : all)
        lastOfAll[line.first] = line.second;
    for (const auto& line : PopupTexts)
        lastSent[line.first] = line.second;
    EXPECT_EQ(lastSent, lastOfAll);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatSuite, ::testing::ValuesIn(Formats),
                         [](const ::testing::TestParamInfo<FormatRow>& info) { return std::string(info.param.name); });

}  // namespace
