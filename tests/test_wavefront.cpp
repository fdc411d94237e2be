// Wavefront object files through the real QNWAVEFR library, bound by the
// program and driven on the real main window: face tokens, groups, the
// material listing, hostile files, record limits, progress, real files made
// elsewhere and the writer.
#include <math.h>
#include <string.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

// Vertices 1 .. count at x = their number, so a corner tells which vertex it is.
std::string vertices(int from, int to)
{
    std::string text;
    for (int k = from; k <= to; ++k)
        text += "v " + std::to_string(k) + " 0 0\n";
    return text;
}

// A triangle as the attribute it has and the vertex numbers of its corners.
using Triangle = std::array<int, 4>;

class WavefrontFormat : public qntest::FormatTest {
protected:
    WavefrontFormat() : FormatTest(LIB_QNWAVEFR, "obj") {}
    // Loads `text` into a new scene: the counts it leaves, and no box, or the
    // one "Damaged" warning that ends in `box`.
    void expectLoad(const std::string& text, int32_t points, int32_t triangles, const std::string& box)
    {
        fileNew();
        boxes.clear();
        loadText(text);
        EXPECT_EQ(LastPoint + 1, points);
        EXPECT_EQ(LastObject + 1, triangles);
        const std::string damaged = "Damaged Wavefront file: " + path("case.obj") + " ";
        qntest::ExpectWarningOrNone(boxes, box.empty() ? "" : damaged + box, window());
    }
    std::vector<std::string> attributeNames() const
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i <= LastAttribute; ++i)
            names.emplace_back(AttributeTable[i]->name);
        return names;
    }
    // Each triangle's attribute and the x of its corners.
    std::vector<Triangle> triangles() const
    {
        std::vector<Triangle> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& f = ObjectTable[i]->polygon;
            EXPECT_EQ(f.kind, OBJ_POLYGON);
            list.push_back({f.attribute, int(PointTable[f.pointA]->x), int(PointTable[f.pointB]->x),
                            int(PointTable[f.pointC]->x)});
        }
        return list;
    }
};

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> attributes;
    std::vector<Triangle> triangles;
    int32_t points;
    std::vector<const char*> boxes;  // a part of each box's text, in order
};

const char* const BadNumbers = "1 faces of";
const char* const LeftOut = "1 record of the file was left out";
const char Binary[] = "v\x01\x02\x00\x7f\xff\nf\xff\x00 1 2\ng\x00x\n";

std::vector<Triangle> fan(int attribute, int corners)
{
    std::vector<Triangle> list;
    for (int l = 2; l < corners; ++l)
        list.push_back({attribute, 1, l, l + 1});
    return list;
}

// Small files and damaged ones into a fresh scene: which triangles are made
// from which vertices, under which attribute, and which boxes are shown.
TEST_F(WavefrontFormat, ReadsFacesAndGroups)
{
    std::string thirty = "g many\nf";
    for (int k = 1; k <= 30; ++k)
        thirty += " " + std::to_string(k);
    const ReadCase cases[] = {
        {"a quad makes a fan of two", vertices(1, 4) + "g top\nf 1 2 3 4\n", {"top"}, {{0, 1, 2, 3}, {0, 1, 3, 4}}, 4,
         {}},
        {"vertex/texture/normal", vertices(1, 3) + "g a\nf 1/5/9 2/6/9 3/7/9\n", {"a"}, {{0, 1, 2, 3}}, 3, {}},
        {"vertex//normal", vertices(1, 3) + "g a\nf 1//4 2//4 3//4\n", {"a"}, {{0, 1, 2, 3}}, 3, {}},
        {"vertex/texture", vertices(1, 3) + "g a\nf 3/1 2/1 1/1\n", {"a"}, {{0, 3, 2, 1}}, 3, {}},
        {"fo is read like f", vertices(1, 6) + "g a\nfo 4 5 6\n", {"a"}, {{0, 4, 5, 6}}, 6, {}},
        {"a trailing blank", vertices(1, 3) + "g a\nf 1 2 3 \t\n", {"a"}, {{0, 1, 2, 3}}, 3, {}},
        {"line ends of another system", vertices(1, 3) + "g a\r\nf 1 2 3\r\n", {"a"}, {{0, 1, 2, 3}}, 3, {}},
        {"negative numbers count back from the last vertex read",
         vertices(1, 4) + "g a\nf -3 -2 -1\n" + vertices(5, 6) + "f -1 -2 1\n",
         {"a"},
         {{0, 2, 3, 4}, {0, 6, 5, 1}},
         6,
         {}},
        {"a face may come before its vertices", "g a\nf 1 2 3\n" + vertices(1, 3), {"a"}, {{0, 1, 2, 3}}, 3, {}},
        {"thirty corners", vertices(1, 30) + thirty + "\n", {"many"}, fan(0, 30), 30, {}},
        {"two numbers make nothing", vertices(1, 3) + "g a\nf 1 2\nf\nfo\n", {"a"}, {}, 3, {}},
        {"a number past the vertices", vertices(1, 4) + "g a\nf 1 2 5\nf 2 3 4\n", {"a"}, {{0, 2, 3, 4}}, 4,
         {BadNumbers}},
        {"a number 0", vertices(1, 4) + "g a\nf 0 1 2\nf 2 3 4\n", {"a"}, {{0, 2, 3, 4}}, 4, {BadNumbers}},
        {"counting back past the first vertex", vertices(1, 3) + "g a\nf -4 1 2\n", {"a"}, {}, 3, {BadNumbers}},
        {"a number beyond 32 bits", vertices(1, 3) + "g a\nf 1 2 4294967299\n", {"a"}, {}, 3, {BadNumbers}},
        {"a number beyond 64 bits", vertices(1, 3) + "g a\nf 1 2 99999999999999999999999\n", {"a"}, {}, 3,
         {BadNumbers}},
        {"a word for a number", vertices(1, 3) + "g a\nf 1 2 x\nf 1 2 3x\n", {"a"}, {}, 3, {"2 faces of"}},
        {"a word for a number in a last line without its end", vertices(1, 3) + "g a\nf 1 2 3x", {"a"}, {}, 3,
         {BadNumbers}},
        {"interleaved groups: all of a, then all of b",
         vertices(1, 5) + "g a\nf 1 2 3\ng b\nf 2 3 4\ng a\nf 3 4 5\ng b\nf 1 3 5\n",
         {"a", "b"},
         {{0, 1, 2, 3}, {0, 3, 4, 5}, {1, 2, 3, 4}, {1, 1, 3, 5}},
         5,
         {}},
        {"blanks in a name become _", vertices(1, 3) + "g my part\tx\nf 1 2 3\n", {"my_part_x"}, {{0, 1, 2, 3}}, 3,
         {}},
        {"a long name is cut to 19", vertices(1, 3) + "g abcdefghijklmnopqrstuvwxyz\nf 1 2 3\n",
         {"abcdefghijklmnopqrs"},
         {{0, 1, 2, 3}},
         3,
         {}},
        {"a group-less file goes to default", vertices(1, 4) + "f 1 2 3\nf 2 3 4\n", {"default"},
         {{0, 1, 2, 3}, {0, 2, 3, 4}}, 4, {}},
        {"faces before the first group line go to default",
         vertices(1, 4) + "f 1 2 3\ng b\nf 2 3 4\n",
         {"default", "b"},
         {{0, 1, 2, 3}, {1, 2, 3, 4}},
         4,
         {}},
        {"a later default group line is the same group",
         vertices(1, 4) + "f 1 2 3\ng b\nf 2 3 4\ng default\nf 1 3 4\n",
         {"default", "b"},
         {{0, 1, 2, 3}, {0, 1, 3, 4}, {1, 2, 3, 4}},
         4,
         {}},
        {"a bare g is the empty name", vertices(1, 3) + "g a\ng\nf 1 2 3\n", {"a", ""}, {{1, 1, 2, 3}}, 3, {}},
        {"groups without faces still get attributes", vertices(1, 3) + "g a\ng b\n", {"a", "b"}, {}, 3, {}},
        {"a g glued to its name lists no group", vertices(1, 3) + "g a\ngxb\nf 1 2 3\n", {"a"}, {}, 3, {}},
        {"other lines are ignored",
         "# comment\nvt 1 2\nvn 0 0 1\nusemtl red\ns 1\n o x\n v 9 9 9\n" + vertices(1, 3) + "f 1 2 3\n",
         {"default"},
         {{0, 1, 2, 3}},
         3,
         {}},
        {"a vertex beyond single precision is left out with its faces",
         vertices(1, 2) + "v 1e39 0 0\n" + vertices(4, 4) + "f 1 2 3\nf 1 2 4\n",
         {"default"},
         {{0, 1, 2, 4}},
         3,
         {"2 records of the file were left out"}},
        {"vertices that are not finite or lack a number are left out, their face with the first",
         vertices(1, 3) + "v nan 0 0\nv 1 inf 0\nv 1 2\n" + vertices(7, 7) + "f 1 2 7\nf 4 5 6\n",
         {"default"},
         {{0, 1, 2, 7}},
         4,
         {"3 records of the file were left out: they hold values that are not finite",
          "1 record of the file was left out: a number is missing"}},
        {"runs of 400 digits and spelt-out infinities are not finite, hexadecimal is no number",
         vertices(1, 3) + "v " + std::string(400, '9') + " 0 0\nv 0x10 0 0\nv 1 -infinity 0\n" + vertices(7, 7) +
             "f 1 2 7\nf 5 4 6\n",
         {"default"},
         {{0, 1, 2, 7}},
         4,
         {"2 records of the file were left out: they hold values that are not finite",
          "2 records of the file were left out: a number is missing from each or is not a number"}},
        {"single-precision extremes are numbers", vertices(1, 3) + "v 0 3.4028235e38 -1e-50\nf 1 2 4\n",
         {"default"},
         {{0, 1, 2, 0}},
         4,
         {}},
        {"empty file", "", {"QuarnelAtt0"}, {}, 0, {}},
        {"only blanks and line ends", " \n\t\r\n\n", {"QuarnelAtt0"}, {}, 0, {}},
        {"file cut inside a vertex line", vertices(1, 3) + "f 1 2 3\nv 4 5", {"default"}, {{0, 1, 2, 3}}, 3,
         {"ends in the middle of a line"}},
        {"binary bytes", std::string(Binary, sizeof Binary - 1), {"default"}, {}, 0, {BadNumbers}},
        // Only the last line may be cut: a short vertex before it is left out
        // and keeps its number, so the faces after it find their vertices.
        {"a short vertex in a file without its last line end",
         vertices(1, 3) + "v 1 2\n" + vertices(5, 6) + "f 1 5 6\nf 2 4 6\nf 2 5 6",
         {"default"},
         {{0, 1, 5, 6}, {0, 2, 5, 6}},
         5,
         {"2 records of the file were left out: a number is missing from each or is not a number"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(attributeNames(), c.attributes);
        EXPECT_EQ(triangles(), c.triangles);
        EXPECT_EQ(LastPoint + 1, c.points);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const qntest::RecordedBox& box = boxes.boxes()[i];
            EXPECT_EQ(box.caption, "Warning");
            EXPECT_EQ(box.owner, window());
            EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_NE(box.text.find(c.boxes[i]), std::string::npos) << box.text;
        }
    }
}

// Vertices are read in single precision, axes as they stand, not active.
TEST_F(WavefrontFormat, VerticesAreSingleNumbers)
{
    loadText("v 0.1 -2.5e3 1e-30\nv\t3 4 5 6\nv 1,5 2 3\n");
    ASSERT_EQ(LastPoint, 1);
    EXPECT_EQ(PointTable[0]->x, double(0.1f));
    EXPECT_EQ(PointTable[0]->y, -2500.0);
    EXPECT_EQ(PointTable[0]->z, double(1e-30f));
    EXPECT_EQ(PointTable[1]->x, 3.0);
    EXPECT_EQ(PointTable[1]->z, 5.0);
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, 0);
    // "1,5" is one and then no number: the third vertex is left out.
    qntest::ExpectWarningOrNone(boxes, qntest::NotNumberText(1), window());
}

// A vertex line that makes no point says why: a number that is no number
// (text after its digits, another notation, a decimal comma) or is missing,
// a value beyond single precision, or a cut at the end of the file.
TEST_F(WavefrontFormat, AVertexLeftOutSaysWhy)
{
    const std::string cut = "Damaged Wavefront file: " + path("case.obj") +
                            " ends in the middle of a line.\nWhat was read before the damage was kept: 3 points and "
                            "1 object.";
    const struct {
        const char* name;
        const char* line;
        std::string box;
    } cases[] = {
        {"an exponent without digits", "v 1e 2 3\n", qntest::NotNumberText(1)},
        {"hexadecimal", "v 0x10 0 0\n", qntest::NotNumberText(1)},
        {"a decimal comma", "v 0,5 1 2\n", qntest::NotNumberText(1)},
        {"a word", "v 1 two 3\n", qntest::NotNumberText(1)},
        {"a number missing", "v 1 2\n", qntest::NotNumberText(1)},
        {"beyond single precision", "v 3.4028236e38 0 0\n", qntest::NotFiniteText(1)},
        {"spelt-out NaN", "v 0 0 -NaN\n", qntest::NotFiniteText(1)},
        {"cut at the end of the file", "v 4 5", cut},
        {"cut after its last blank", "v 4 5 ", cut},
        {"a whole last line without its end", "v 4 5 6", ""},
        {"a word that starts no number, at the end of the file", "v 4 5 x", qntest::NotNumberText(1)},
        {"cut inside an exponent at the end of the file", "v 4 5 6e", cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(vertices(1, 3) + "f 1 2 3\n" + c.line);
        EXPECT_EQ(LastPoint + 1, c.box.empty() ? 4 : 3);
        EXPECT_EQ(LastObject + 1, 1);
        qntest::ExpectWarningOrNone(boxes, c.box, window());
    }
}

// Into a scene that is not fresh: every group makes an attribute, and faces
// take the first attribute with their group's name; a second load's faces
// use its own points.
TEST_F(WavefrontFormat, LoadsIntoAScene)
{
    const std::string file = vertices(1, 3) + "g red\nf 1 2 3\n";
    loadText(file);
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"red"}));
    loadText(file);
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"red", "red"}));
    ASSERT_EQ(LastObject, 1);
    const PolygonRec& second = ObjectTable[1]->polygon;
    EXPECT_EQ(second.attribute, 0);  // the first attribute named red
    EXPECT_EQ(second.pointA, 3);
    EXPECT_EQ(second.pointC, 5);

    fileNew();
    snprintf(AttributeTable[0]->name, sizeof AttributeTable[0]->name, "%s", "Mine");
    loadText(file);
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Mine", "red"}));
    EXPECT_EQ(triangles(), (std::vector<Triangle>{{1, 1, 2, 3}}));
    EXPECT_TRUE(boxes.boxes().empty());
}

// Each "newmtl" line of the file beside the object file shows one box with
// the material's name before any point is made.
std::vector<std::pair<std::string, int32_t>> MaterialBoxes;
int recordMaterialBox(HWND, const char* text, const char* caption, UINT style)
{
    EXPECT_STREQ(caption, "Found Material");
    EXPECT_EQ(style, UINT(MB_OK | MB_ICONINFORMATION));
    MaterialBoxes.emplace_back(text, LastPoint);
    return IDOK;
}

TEST_F(WavefrontFormat, ListsTheMaterialsFirst)
{
    dir.write("case.mtl",
              "# materials\nnewmtl red\nKd 1 0 0\n  newmtl \t blue glass  \r\nxnewmtlx green\nnewmtl\n"
              "Ka 0 0 0\n");
    MaterialBoxes.clear();
    const MessageBoxHandler previous = SetMessageBoxHandler(recordMaterialBox);
    loadText(vertices(1, 3) + "f 1 2 3\n");
    SetMessageBoxHandler(previous);
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"red", -1}, {"blue glass  ", -1}, {"green", -1}, {"", -1}};
    EXPECT_EQ(MaterialBoxes, expected);
    EXPECT_EQ(LastObject, 0);
}

// The side file's name replaces the extension of the file name, not of a
// folder; a name without one gets ".mtl" added.
TEST_F(WavefrontFormat, SideFileNameOfTheFileItself)
{
    ASSERT_TRUE(CreateDirectoryA(path("parts.v2").c_str(), nullptr));
    dir.write("parts.mtl", "newmtl wrong\n");
    dir.write("parts.v2\\scene.mtl", "newmtl right\n");
    dir.write("parts.v2\\scene.obj", vertices(1, 3) + "f 1 2 3\n");
    dir.write("parts.v2\\a.b.mtl", "newmtl two dots\n");
    dir.write("parts.v2\\a.b.obj", "");
    dir.write("parts.v2\\plain.mtl", "newmtl no extension\n");
    dir.write("parts.v2\\plain", "");
    const struct {
        const char* file;
        const char* material;
    } cases[] = {
        {"parts.v2\\scene.obj", "right"},
        {"parts.v2\\a.b.obj", "two dots"},
        {"parts.v2\\plain", "no extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        load(path(c.file));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.material);
        EXPECT_EQ(boxes.boxes()[0].caption, "Found Material");
        EXPECT_EQ(boxes.boxes()[0].owner, window());
    }
}

// Text of two bytes a character (as some editors save it), with or without
// its byte order mark, holds no line this reader knows: one box says that
// the file is not text it can read, and nothing is made. The same text in
// UTF-8 with its mark reads whole.
TEST_F(WavefrontFormat, TextOfTwoBytesACharacterIsSaidSo)
{
    const std::string text = vertices(1, 3) + "g a\r\nf 1 2 3\r\n";
    auto wide = [&](bool bigEndian, const std::string& mark) {
        std::string out = mark;
        for (char c : text) {
            out.push_back(bigEndian ? '\0' : c);
            out.push_back(bigEndian ? c : '\0');
        }
        return out;
    };
    const std::string refused = path("case.obj") +
                                " is not text that the Wavefront reader can read: it is written two bytes a character "
                                "(UTF-16). Nothing was read; save it as ANSI or UTF-8 text and open it again.";
    const struct {
        const char* name;
        std::string file;
        int32_t points, triangles;
        std::string box;
    } cases[] = {
        {"little-endian with its mark", wide(false, "\xFF\xFE"), 0, 0, refused},
        {"big-endian with its mark", wide(true, "\xFE\xFF"), 0, 0, refused},
        {"little-endian without a mark", wide(false, ""), 0, 0, refused},
        {"big-endian without a mark", wide(true, ""), 0, 0, refused},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, 3, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.file);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        qntest::ExpectWarningOrNone(boxes, c.box, window());
    }
}

// A record that cannot be made: points and faces end the load with the
// allocation box; an attribute that cannot be made leaves its group's faces
// with attribute 0 and ends in the problem box.
TEST_F(WavefrontFormat, RecordLimits)
{
    const std::string file = vertices(1, 4) + "g a\nf 1 2 3\ng b\nf 1 3 4\ng c\nf 2 3 4\n";
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        std::vector<std::string> boxes;
        std::vector<int16_t> attributes;  // of the triangles
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, 0, {"Unable to Allocate memory qnwavefr 431"}, {}},
        {{100, 2 + 1, 100}, 3, 0, 2, {"Unable to Allocate memory qnwavefr 462"}, {0}},
        {{100, 100, 2},
         3,
         2,
         1,
         {"Unable to Allocate memory qnwavefr 412", "Not every group of"},
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes[0]);
        Restart(c.limits);
        boxes.clear();
        loadText(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        std::vector<int16_t> attributes;
        for (int32_t i = 0; i <= LastObject; ++i)
            attributes.push_back(ObjectTable[i]->polygon.attribute);
        EXPECT_EQ(attributes, c.attributes);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
        EXPECT_EQ(boxes.boxes()[0].text, c.boxes[0]);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
        if (c.boxes.size() > 1) {
            EXPECT_NE(boxes.boxes()[1].text.find(c.boxes[1]), std::string::npos);
            EXPECT_EQ(boxes.boxes()[1].caption, "PROBLEM IN ViewPoint FILE");
            EXPECT_EQ(boxes.boxes()[1].owner, window());
            EXPECT_EQ(boxes.boxes()[1].style, UINT(MB_OK | MB_ICONINFORMATION));
        }
    }
}

// Hostile files: no crash, no hang, every reference valid, at most a few boxes.
TEST_F(WavefrontFormat, HostileFiles)
{
    Restart({2000, 4000, 20});
    std::string manyGroups = vertices(1, 3);
    for (int g = 0; g < 300; ++g)
        manyGroups += "g group" + std::to_string(g) + "\nf 1 2 3\n";
    std::string longFace = vertices(1, 3) + "f";
    for (int k = 0; k < 20000; ++k)
        longFace += " " + std::to_string(k % 3 + 1);
    std::string longName = vertices(1, 3) + "g " + std::string(200000, 'n') + "\nf 1 2 3\n";
    const struct {
        const char* name;
        std::string text;
        int32_t objects;
        size_t boxes;
    } cases[] = {
        {"three hundred groups over twenty attributes", manyGroups, 300, 2},
        {"a face of twenty thousand corners", longFace, 4000 - RESERVED_OBJECTS, 1},
        {"a name line longer than any buffer", longName, 1, 0},
        {"numbers of every size", vertices(1, 3) + "f 1 2 -2147483648\nf 2147483647 1 2\nf -9223372036854775808 1 2\n",
         0, 1},
        {"a cut face line", vertices(1, 3) + "f 1 2 3/", 0, 1},
        {"slashes only", vertices(1, 3) + "f / // ///\n", 0, 1},
        {"a NUL inside a line", vertices(1, 3) + std::string("f 1 2\0 3\n", 9), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastObject + 1, c.objects);
        EXPECT_EQ(boxes.boxes().size(), c.boxes);
    }
}

// Progress lines go to the popup taken at Init: the count of vertex lines
// and each point made, the group being made and each triangle.
TEST_F(WavefrontFormat, ProgressToThePopupTakenAtInit)
{
    qntest::ProgressRecorder recorder;
    dir.write("two.obj", vertices(1, 3) + "g a\nf 1 2 3\n");
    StatusPopup = recorder.window();
    load(path("two.obj"));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Pnt#: 1  "},
        {STATUS_LINE_1, "Pnt#: 0    "},
        {STATUS_LINE_1, "Pnt#: 2  "},
        {STATUS_LINE_1, "Pnt#: 1    "},
        {STATUS_LINE_1, "Pnt#: 3  "},
        {STATUS_LINE_1, "Pnt#: 2    "},
        {STATUS_LINE_3, "Working on a                  "},
        {STATUS_LINE_2, "Tri#: 0"},
    };
    EXPECT_EQ(recorder.lines, expected);

    recorder.lines.clear();
    PluginTable[LIB_QNWAVEFR].init(HostBlock);
    StatusPopup = recorder.window();  // opened after Init: not the library's popup
    PluginTable[LIB_QNWAVEFR].load(window(), path("two.obj").c_str());
    StatusPopup = nullptr;
    EXPECT_TRUE(recorder.lines.empty());
}

// A line longer than 1 MiB ends the load at that line: the points and faces
// before it are made, and one box says where the file was damaged. A line
// of the limit itself, carriage return or not, is read like any other.
TEST_F(WavefrontFormat, LongLineEndsTheLoad)
{
    const size_t limit = size_t(1) << 20;
    const std::string face = "f 1 2 3";
    const std::string padded = face + std::string(limit - face.size(), ' ');
    const std::string tooLong = "# " + std::string(limit - 1, 'x');
    const std::string stopped = "holds a line longer than 1048576 characters.\nWhat was read before the damage was kept: ";
    const struct {
        const char* name;
        std::string text;
        int32_t points, triangles;
        std::string box;  // the end of the one box's text; empty: no box
    } cases[] = {
        {"a line of the limit", vertices(1, 3) + padded + "\n" + padded + "\r\n" + padded + "\n", 3, 3, ""},
        {"one character more", vertices(1, 4) + "g a\nf 1 2 3\n" + tooLong + "\nf 2 3 4\n" + vertices(5, 6), 4, 1,
         stopped + "4 points and 1 object."},
        {"one more at the end of the file", vertices(1, 3) + padded + "\n" + padded + "x", 3, 1,
         stopped + "3 points and 1 object."},
        {"a file without line ends", std::string(limit + 5000, 'v'), 0, 0, stopped + "0 points and 0 objects."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoad(c.text, c.points, c.triangles, c.box);
    }
}

// Many writers leave out the last line end, so a last line without its end
// is cut only where it is no whole record of its kind: a vertex of any kind
// without its numbers (as many as the line of its kind before it has) or
// ending in the start of a number, a face without three corners or whose
// last corner is unfinished or lacks numbers that its first has, a word
// statement without its word, the start of a statement word. Then one box
// says so, the line makes nothing and what was read stays. (A cut inside
// the last number of a whole record reads as that record.) A file cut where
// a line ends reads as a whole, shorter file.
TEST_F(WavefrontFormat, ALastLineWithoutItsEndIsCutOnlyWhereNoWholeRecord)
{
    const std::string points = vertices(1, 3) + "v 4 0 0.25\n";
    const std::string cut = "ends in the middle of a line.\nWhat was read before the damage was kept: ";
    const struct {
        const char* name;
        std::string text;
        int32_t points, triangles;
        std::string box;  // the end of the one box's text; empty: no box
    } cases[] = {
        {"whole", points + "g a\nf 1 2 3 4\n", 4, 2, ""},
        {"cut where a line ends", points + "g a\n", 4, 0, ""},
        {"cut between the carriage return and the line end", points + "g a\r\nf 1 2 3\r", 4, 1, ""},
        {"a whole face without its line end", points + "g a\nf 1 2 3 4", 4, 2, ""},
        {"a whole face and a blank", points + "g a\nf 1 2 3 ", 4, 1, ""},
        {"a whole vertex without its line end", points.substr(0, points.size() - 1), 4, 0, ""},
        {"a group line without its line end", points + "g a", 4, 0, ""},
        {"cut inside a number", points.substr(0, points.size() - 2), 4, 0, ""},
        {"cut inside a face", points + "g a\nf 1 2 3 4\nf 1 2", 4, 2, cut + "4 points and 2 objects."},
        {"cut inside a vertex", points + "v 5 0", 4, 0, cut + "4 points and 0 objects."},
        {"cut after a vertex's keyword", points + "v", 4, 0, cut + "4 points and 0 objects."},
        {"cut inside a normal", points + "vn 0.1 0.2 0.3\nvn 0.5 0.2", 4, 0, cut + "4 points and 0 objects."},
        {"cut after a normal's keyword", points + "vn", 4, 0, cut + "4 points and 0 objects."},
        {"a whole normal", points + "vn 0.1 0.2 0.3\nvn 0.5 0.2 0", 4, 0, ""},
        {"cut inside a texture vertex", points + "vt 0.5 0.25\nvt 0.5", 4, 0, cut + "4 points and 0 objects."},
        {"cut inside a texture vertex of three", points + "vt 0.5 0.25 0\nvt 0.5 0.25", 4, 0,
         cut + "4 points and 0 objects."},
        {"a texture vertex as whole as the one before it", points + "vt 0.5\nvt 0.25", 4, 0, ""},
        {"a lone texture vertex of one number", points + "vt 0.5", 4, 0, ""},
        {"cut after a texture vertex's keyword", points + "vt", 4, 0, cut + "4 points and 0 objects."},
        {"a vertex cut before its colour", points + "v 5 0 0 1 0.5 0\nv 6 0 0 1", 5, 0,
         cut + "5 points and 0 objects."},
        {"a vertex whose colour the one before it lacks", points + "v 5 0 0 1 0.5 0", 5, 0, ""},
        {"a comment after the vertex before", points + "v 5 0 0 # five\nv 6 0 0", 6, 0, ""},
        {"cut inside an exponent", points + "v 5 0 1e", 4, 0, cut + "4 points and 0 objects."},
        {"cut inside an exponent's sign", points + "v 5 0 2.5E-", 4, 0, cut + "4 points and 0 objects."},
        {"cut after a sign", points + "v 5 0 -", 4, 0, cut + "4 points and 0 objects."},
        {"cut after a point", points + "v 5 0 .", 4, 0, cut + "4 points and 0 objects."},
        {"a whole exponent", points + "v 5 0 1e2", 5, 0, ""},
        {"a number ending in its point", points + "v 5 0 1.", 5, 0, ""},
        {"cut inside a corner's texture", points + "g a\nf 1 2 3\nf 1/1/1 2/2/2 3/3/3 4/4", 4, 1,
         cut + "4 points and 1 object."},
        {"cut after a corner's slash", points + "g a\nf 1 2 3\nf 1/1 2/1 3/1 4/", 4, 1, cut + "4 points and 1 object."},
        {"cut between two slashes", points + "g a\nf 1 2 3\nf 1//1 2//1 3//1 4/", 4, 1, cut + "4 points and 1 object."},
        {"cut after the second slash", points + "g a\nf 1 2 3\nf 1//1 2//1 3//1 4//", 4, 1,
         cut + "4 points and 1 object."},
        {"cut after a corner's sign", points + "g a\nf 1 2 3\nf -1 -2 -3 -", 4, 1, cut + "4 points and 1 object."},
        {"cut before a corner's texture", points + "g a\nf 1 2 3\nf 1/1 2/1 3/1 4", 4, 1,
         cut + "4 points and 1 object."},
        {"cut before a corner's normal", points + "g a\nf 1 2 3\nf 1/1/1 2/2/2 3/3/3 4/4/", 4, 1,
         cut + "4 points and 1 object."},
        {"whole corners of three numbers", points + "g a\nf 1 2 3\nf 1/1/1 2/2/2 3/3/3 4/4/4", 4, 3, ""},
        {"whole corners without texture", points + "g a\nf 1//1 2//1 3//1 4//1", 4, 2, ""},
        {"a last corner with more numbers than the first", points + "g a\nf 1 2 3/1", 4, 1, ""},
        {"cut after a statement's word", points + "usemtl", 4, 0, cut + "4 points and 0 objects."},
        {"cut inside a statement's word", points + "usem", 4, 0, cut + "4 points and 0 objects."},
        {"a bare group word", points + "g a\nf 1 2 3\ng", 4, 1, cut + "4 points and 1 object."},
        {"a whole word statement", points + "usemtl red", 4, 0, ""},
        {"a comment", points + "# the end", 4, 0, ""},
        {"a statement this reader does not know", points + "xyz", 4, 0, ""},
        {"blanks", points + "  \t", 4, 0, ""},
        // Text mode ends the text at a DOS end mark: what follows it is not read.
        {"whole up to an end mark", points + "g a\nf 1 2 3 4\n\x1a", 4, 2, ""},
        {"whole up to an end mark, then more", points + "g a\nf 1 2 3 4\n\x1a" + "f 1 2", 4, 2, ""},
        {"a whole face before an end mark", points + "g a\nf 1 2 3 4\x1a\n", 4, 2, ""},
        {"cut before an end mark", points + "v 5\x1a\n", 4, 0, cut + "4 points and 0 objects."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoad(c.text, c.points, c.triangles, c.box);
    }
}

// A material file with a line longer than 1 MiB: the materials before it are
// listed, one box says why the listing ends, and the object file is read.
TEST_F(WavefrontFormat, LongMaterialLineEndsTheListing)
{
    dir.write("case.mtl", "newmtl red\n" + std::string((size_t(1) << 20) + 1, 'k') + "\nnewmtl blue\n");
    loadText(vertices(1, 3) + "f 1 2 3\n");
    ASSERT_EQ(boxes.boxes().size(), 2u) << qntest::BoxTexts(boxes);
    EXPECT_EQ(boxes.boxes()[0].text, "red");
    EXPECT_EQ(boxes.boxes()[1].text, "Damaged Wavefront material file: " + path("case.mtl") +
                                         " holds a line longer than 1048576 characters.\nThe materials named before "
                                         "it were listed; the rest of the file was not read.");
    EXPECT_EQ(boxes.boxes()[1].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[1].owner, window());
    EXPECT_EQ(LastObject, 0);
}

// Files written by other programs, with the counts and bounds that another
// reader reports for them.
TEST_F(WavefrontFormat, RealFiles)
{
    const struct {
        const char* file;
        int32_t points, triangles;
        std::vector<std::string> attributes;
        std::vector<std::string> boxes;
    } cases[] = {
        {"box.obj", 8, 12, {"default"}, {}},
        {"box_longline.obj", 8, 934 + 10, {"default"}, {}},
        {"WusonOBJ.obj", 2117, 3732, {"default"}, {}},
        {"concave_polygon.obj", 64, 64, {"default"}, {"test"}},
        {"number_formats.obj", 15, 1, {"default"}, {}},
    };
    // Many writers end the last line without a line end: each file reads
    // the same without its last line ends.
    for (const auto& c : cases) {
        for (bool ended : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (ended ? "" : " without its last line end"));
            const std::string source = qntest::SourcePath(std::string("tests/data/obj/") + c.file);
            std::string file = source;
            if (!ended) {
                std::string text = qntest::ReadWholeFile(source);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                dir.write(c.file, text);
                // The material file beside it, as it stands.
                const std::string stem = std::string(c.file).substr(0, strlen(c.file) - 3);
                const std::string side = qntest::SourcePath("tests/data/obj/" + stem + "mtl");
                if (qntest::FileExists(side))
                    dir.write(stem + "mtl", qntest::ReadWholeFile(side));
                file = path(c.file);
            }
            fileNew();
            boxes.clear();
            load(file);
            EXPECT_EQ(LastPoint + 1, c.points);
            EXPECT_EQ(LastObject + 1, c.triangles);
            EXPECT_EQ(attributeNames(), c.attributes);
            std::vector<std::string> texts;
            for (const auto& box : boxes.boxes())
                texts.push_back(box.text);
            EXPECT_EQ(texts, c.boxes);
        }
    }

    fileNew();
    load(qntest::SourcePath("tests/data/obj/WusonOBJ.obj"));
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const double xyz[3] = {PointTable[i]->x, PointTable[i]->y, PointTable[i]->z};
        for (int k = 0; k < 3; ++k) {
            low[k] = fmin(low[k], xyz[k]);
            high[k] = fmax(high[k], xyz[k]);
        }
    }
    const float expectLow[3] = {-0.459976f, -0.000566f, -1.622242f}, expectHigh[3] = {0.459976f, 1.515251f, 1.622242f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(low[k], double(expectLow[k])) << k;
        EXPECT_EQ(high[k], double(expectHigh[k])) << k;
    }
    // The first face, "f 1/1/1 2/1/2 3/1/3", and the last point.
    const PolygonRec& first = ObjectTable[0]->polygon;
    EXPECT_EQ(first.pointA, 0);
    EXPECT_EQ(first.pointB, 1);
    EXPECT_EQ(first.pointC, 2);

    // number_formats.obj: "+2.e+1" and "3.1+e2" read as far as they are numbers.
    fileNew();
    load(qntest::SourcePath("tests/data/obj/number_formats.obj"));
    ASSERT_GE(LastPoint, 9);
    EXPECT_EQ(PointTable[8]->y, 20.0);
    EXPECT_EQ(PointTable[8]->z, double(3.1f));
    EXPECT_EQ(PointTable[12]->x, double(-0.01f));
}

// Real files cut inside a line that is no whole record: the box says so and
// what was read before the cut stays. Before, a cut inside a normal loaded
// every point and no face without a word.
TEST_F(WavefrontFormat, RealFilesCutInsideALine)
{
    const std::string cut = "ends in the middle of a line.\nWhat was read before the damage was kept: ";
    const struct {
        const char* name;
        const char* file;
        const char* line;  // the start of the line cut, its first in the file
        size_t kept;       // of the line's characters; 0: all but the file's last 3
        int32_t points;
        std::string box;
    } cases[] = {
        {"inside the first normal's second number", "WusonOBJ.obj", "\nvn ", 16, 2117,
         cut + "2117 points and 0 objects."},
        {"after the first normal's second number", "WusonOBJ.obj", "\nvn ", 22, 2117,
         cut + "2117 points and 0 objects."},
        {"before the last corner's normal", "concave_polygon.obj", "\nf ", 0, 64, cut + "64 points and 0 objects."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = qntest::ReadWholeFile(qntest::SourcePath(std::string("tests/data/obj/") + c.file));
        const size_t start = whole.find(c.line);
        ASSERT_NE(start, std::string::npos);
        const size_t end = c.kept > 0 ? start + 1 + c.kept : whole.find_last_not_of("\r\n") + 1 - 3;
        expectLoad(whole.substr(0, end), c.points, 0, c.box);
    }
}

// A scene of triangles, parallelograms and a sphere under several
// attributes goes out grouped by attribute and comes back, after File New,
// with the same corners; saving again gives the same bytes.
TEST_F(WavefrontFormat, WriterRoundTrip)
{
    const char* names[] = {"Red Glass", "", "Chrome", "Unused"};
    for (const char* name : names)
        snprintf(AttributeTable[NewAttribute()]->name, sizeof AttributeRec::name, "%s", name);
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-30, 1e30, 5e-324, -0.0, 123456789.125, 7, -1e-7, 2.0 / 7};
    for (int i = 0; i < 12; ++i) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = values[i % 10];
        point->y = values[(i + 3) % 10] * (i + 1);
        point->z = values[(i + 7) % 10] / (i + 1);
    }
    auto face = [](int16_t kind, int16_t attribute, int32_t a, int32_t b, int32_t c) {
        PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
        f.kind = kind, f.attribute = attribute, f.pointA = a, f.pointB = b, f.pointC = c;
    };
    face(OBJ_POLYGON, 3, 0, 1, 2);
    face(OBJ_POLYGON, 1, 3, 4, 5);
    face(OBJ_PARALLELOGRAM, 3, 6, 7, 8);
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.kind = OBJ_SPHERE, ball.center = 9, ball.radius = 1;
    face(OBJ_POLYGON, 1, 9, 10, 11);
    face(OBJ_POLYGON, 1, 9, 10, 12);  // a point the scene lacks: left out
    face(OBJ_POLYGON, 77, 2, 1, 0);   // an attribute the scene lacks: with attribute 0

    // What comes back: the corners in single precision, by attribute.
    using Corners = std::array<double, 9>;
    // Through memory, so that the rounding to single precision is not optimised away.
    auto single = [](double v) {
        volatile float rounded = float(v);
        return double(rounded);
    };
    auto corners = [&](int32_t a, int32_t b, int32_t c) {
        Corners t;
        const int32_t refs[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            t[3 * k] = single(PointTable[refs[k]]->x);
            t[3 * k + 1] = single(PointTable[refs[k]]->y);
            t[3 * k + 2] = single(PointTable[refs[k]]->z);
        }
        return t;
    };
    std::vector<std::pair<int16_t, Corners>> expected = {
        {0, corners(2, 1, 0)}, {1, corners(3, 4, 5)}, {1, corners(9, 10, 11)}, {2, corners(0, 1, 2)}};
    Corners abc = corners(6, 7, 8), abd = abc, adc = abc;
    auto coordinate = [](int32_t i, int k) {
        const PointRec* p = PointTable[i];
        return k == 0 ? p->x : k == 1 ? p->y : p->z;
    };
    for (int k = 0; k < 3; ++k) {
        const double d = single(coordinate(7, k) + coordinate(8, k) - coordinate(6, k));
        abd[6 + k] = d;
        adc[3 + k] = d;
    }
    expected.push_back({2, abd});
    expected.push_back({2, adc});

    save(path("scene.obj"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "2 objects were left out of the file: this format cannot carry them.");
    boxes.clear();
    fileNew();
    load(path("scene.obj"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"QuarnelAtt0", "Red_Glass", "Chrome"}));
    EXPECT_EQ(LastPoint, 12);  // the points and the parallelogram's fourth corner
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        SCOPED_TRACE(i);
        const PolygonRec& f = ObjectTable[i]->polygon;
        EXPECT_EQ(f.attribute, expected[i].first);
        const Corners got = corners(f.pointA, f.pointB, f.pointC);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(got[k], expected[i].second[k]) << k;
            EXPECT_EQ(signbit(got[k]), signbit(expected[i].second[k])) << k;
        }
    }
    // The scene read back saves to a file that reads back the same again.
    save(path("again.obj"));
    fileNew();
    load(path("again.obj"));
    save(path("third.obj"));
    EXPECT_EQ(qntest::ReadWholeFile(path("third.obj")), qntest::ReadWholeFile(path("again.obj")));
}

// The bytes of a small scene; a point beyond single precision is not
// written, and neither is the face that uses it: the box counts both.
TEST_F(WavefrontFormat, WriterText)
{
    const double xs[] = {0.0, 1.0, 1e39, 0.5};
    for (double x : xs) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = x;
        point->y = LastPoint == 1 ? 1.0 : 0.0;
        point->z = LastPoint == 3 ? -0.25 : 0.0;
    }
    snprintf(AttributeTable[NewAttribute()]->name, sizeof AttributeRec::name, "%s", "Unused");
    for (int32_t c : {3, 2}) {
        PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        f.kind = OBJ_POLYGON, f.attribute = 0, f.pointA = 0, f.pointB = 1, f.pointC = c;
    }
    save(path("small.obj"));
    EXPECT_EQ(qntest::ReadWholeFile(path("small.obj")),
              "v 0 0 0\r\nv 1 1 0\r\nv 0.5 0 -0.25\r\ng QuarnelAtt0\r\nf 1 2 3\r\n");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "1 object and 1 point that no written object uses were left out of the file: "
                                     "this format cannot carry them.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
}

// The reader makes one attribute per group name, so attributes that would
// be written under one name (the same name twice, or names that differ only
// in a blank or a control character, both written "_") get distinct names
// and come back as distinct attributes, each with its own faces. A name
// already at the name's length keeps its start.
TEST_F(WavefrontFormat, AttributesOfOneWrittenNameStayApart)
{
    const char* names[] = {"Red", "Red", "a b", "a_b", "a\x01" "b", "nineteen_chars_long", "nineteen_chars_long"};
    const int count = int(sizeof names / sizeof names[0]);
    snprintf(AttributeTable[0]->name, sizeof AttributeRec::name, "%s", names[0]);
    for (int i = 1; i < count; ++i)
        snprintf(AttributeTable[NewAttribute()]->name, sizeof AttributeRec::name, "%s", names[i]);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            PointRec* point = PointTable[NewPoint(window())];
            point->x = 3 * i + k;
        }
        PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        f.kind = OBJ_POLYGON, f.attribute = int16_t(i), f.pointA = 3 * i, f.pointB = 3 * i + 1, f.pointC = 3 * i + 2;
    }
    save(path("names.obj"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    const std::string text = qntest::ReadWholeFile(path("names.obj"));
    for (const char* line : {"g Red\r\n", "g Red~1\r\n", "g a_b\r\n", "g a_b~3\r\n", "g a_b~4\r\n",
                             "g nineteen_chars_long\r\n", "g nineteen_chars_lo~6\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    fileNew();
    load(path("names.obj"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Red", "Red~1", "a_b", "a_b~3", "a_b~4",
                                                          "nineteen_chars_long", "nineteen_chars_lo~6"}));
    std::vector<Triangle> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back({i, 3 * i, 3 * i + 1, 3 * i + 2});
    EXPECT_EQ(triangles(), expected);
}

// Single precision is what the file carries: a face on a point beyond it,
// a parallelogram whose fourth corner overflows it and a point of nothing
// that is not a number are left out, one box counts them, and the rest
// reads back.
TEST_F(WavefrontFormat, WriterLeavesOutWhatSinglePrecisionCannotHold)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        int32_t points, triangles;
    };
    const Case cases[] = {
        {"nothing", [] {}, {}, 3, 2},
        {"a corner at the largest single", [] { PointTable[1]->y = -3.4028234663852886e38; }, {}, 3, 2},
        {"a corner just beyond it, with the faces on it", [] { PointTable[1]->y = -3.4028236e38; }, {2, 1}, 2, 0},
        {"a point of nothing that is not a number", [this] { PointTable[NewPoint(window())]->z = NAN; }, {0, 1}, 3,
         2},
        {"a parallelogram whose fourth corner overflows",
         [] {
             PointTable[0]->z = -3e38, PointTable[2]->z = 3e38;
             PolygonRec& g = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->polygon;
             g.kind = OBJ_PARALLELOGRAM, g.pointA = 0, g.pointB = 2, g.pointC = 2;
         },
         {1}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        for (int k = 0; k < 3; ++k) {
            PointRec* point = PointTable[NewPoint(window())];
            point->x = k, point->y = 0.5 * k, point->z = -k;
        }
        for (int32_t third : {2, 0}) {
            PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            f.kind = OBJ_POLYGON, f.pointA = third == 2 ? 0 : 2, f.pointB = 1, f.pointC = third;
        }
        c.spoil();
        save(path("spoilt.obj"));
        if (c.leftOut.total() == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
            EXPECT_EQ(boxes.boxes()[0].text,
                      qntest::UnwritableText(c.leftOut));
        }
        const std::string text = qntest::ReadWholeFile(path("spoilt.obj"));
        EXPECT_EQ(text.find("inf"), std::string::npos);
        EXPECT_EQ(text.find("nan"), std::string::npos);
        fileNew();
        boxes.clear();
        load(path("spoilt.obj"));
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
    }
}

}  // namespace
