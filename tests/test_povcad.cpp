// POVCAD scenes through the real QNPOVCAD library, bound by the program and
// driven on the real main window: the keyword check, spheres, syntax errors,
// hostile lines, record limits and the writer.
#include <math.h>
#include <string.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/onekindeach.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

struct Ball {
    double radius, x, y, z;
    bool operator==(const Ball& o) const { return radius == o.radius && x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& out, const Ball& b)
{
    return out << "{r " << b.radius << " at " << b.x << ", " << b.y << ", " << b.z << "}";
}

class PovcadFormat : public qntest::FormatTest {
protected:
    PovcadFormat() : FormatTest(LIB_QNPOVCAD, "cad") {}
    // The spheres of the scene, each checked to stand on a point of the scene.
    std::vector<Ball> spheres() const
    {
        std::vector<Ball> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const SphereRec& s = ObjectTable[i]->sphere;
            EXPECT_EQ(s.kind, OBJ_SPHERE);
            if (s.kind != OBJ_SPHERE || s.center < 0 || s.center > LastPoint) {
                ADD_FAILURE() << "object " << i << " is no sphere on a point of the scene";
                continue;
            }
            const PointRec* p = PointTable[s.center];
            list.push_back({s.radius, p->x, p->y, p->z});
        }
        return list;
    }
};

const char* const Sph = "SPH 2 0 0 0 1 2 3 0 0 0\n";  // eleven tokens

std::string tokens(const char* keyword, int count)
{
    std::string line = keyword;
    for (int i = 1; i < count; ++i)
        line += " 1";
    return line + "\n";
}

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Ball> spheres;
    long errorLine;  // 0: no box
};

// Lines into a fresh scene: the spheres made and the syntax error box.
TEST_F(PovcadFormat, ReadsSpheresAndStopsAtTheFirstSyntaxError)
{
    const Ball one = {2, 1, 2, 3};
    const std::vector<ReadCase> cases = {
        {"SPH with eleven tokens", Sph, {one}, 0},
        {"SPH with ten tokens", "SPH 2 0 0 0 1 2 3 0 0\n", {}, 1},
        {"CYL with eleven tokens stops there", std::string(Sph) + tokens("CYL", 11) + Sph, {one}, 2},
        {"CYL with twelve tokens makes nothing", tokens("CYL", 12) + Sph, {one}, 0},
        {"more tokens than needed", "SPH 2 0 0 0 1 2 3 0 0 0 7 8 9\n", {one}, 0},
        {"an empty line is passed over", std::string("\n") + Sph + "\n\n" + Sph, {one, one}, 0},
        {"a line end of another system is passed over", std::string("\r\n") + Sph, {one}, 0},
        {"a line of blanks is an error", std::string(Sph) + "   \n" + Sph, {one}, 2},
        {"a line of a tab is an error", "\t\n", {}, 1},
        {"unknown keyword", std::string(Sph) + Sph + "XYZ 1 2 3\n", {one, one}, 3},
        {"keywords are case-sensitive", "sph 2 0 0 0 1 2 3 0 0 0\n", {}, 1},
        {"a longer word is no keyword", "SPHERE 2 0 0 0 1 2 3 0 0 0\n", {}, 1},
        {"leading blanks before the keyword", "   SPH 2 0 0 0 1 2 3 0 0 0\n", {one}, 0},
        {"quotes are blanks", "\"SPH\" 2 \"a\"\"b\" \"c\" 1 2 3 \"x\" \"y\" \"z\"\n", {one}, 0},
        {"a quoted name of two words is two tokens", "SPH 2 0 0 0 1 2 3 \"Red Glass\"\n", {}, 1},
        {"last line without a line end", "SPH 2 0 0 0 1 2 3 0 0 0", {one}, 0},
        {"a CR alone ends a line, as old Macintosh systems end lines",
         "SPH 2 0 0 0 1 2 3 0 0 0\rSPH 2 0 0 0 1 2 3 0 0 0\r\rXYZ\r", {one, one}, 4},
        {"CR CR LF ends a line once", "SPH 2 0 0 0 1 2 3 0 0 0\r\r\nSPH 2 0 0 0 1 2 3 0 0 0\r\r\nXYZ\r\r\n",
         {one, one}, 3},
        {"numbers as the usual conversion reads them", "SPH 1.5e1 x x x -4 .25 7abc 0 0 0\n", {{15, -4, 0.25, 7}},
         0},
        {"text where a number goes reads as 0", "SPH abc 0 0 0 1 2 3 0 0 0\n", {{0, 1, 2, 3}}, 0},
        {"a radius beyond double", "SPH 1e999 0 0 0 1 2 3 0 0 0\n", {}, 1},
        {"an infinite centre", std::string(Sph) + "SPH 2 0 0 0 1 -inf 3 0 0 0\n", {one}, 2},
        {"a NaN centre", "SPH 2 0 0 0 NaN 2 3 0 0 0\n", {}, 1},
        {"a number cut by its buffer", "SPH 2 0 0 0 1." + std::string(400, '5') + " 2 3 0 0 0\n", {}, 1},
        {"a line far longer than 254 characters is one line",
         "SPH 2 0 0 0 1 2 3 " + std::string(5000, 'p') + " 0 0\n" + "BAD\n",
         {one},
         2},
        {"a keyword longer than any buffer", std::string(100000, 'S') + "\n", {}, 1},
        {"a NUL in a line", std::string("SPH\0 2 0 0 0 1 2 3 0 0 0\n", 24), {}, 1},
        {"a binary file", std::string("\x7f\x45\x4c\x46\x02\x01\x00\x00", 8), {}, 1},
        {"empty file", "", {}, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(spheres(), c.spheres);
        EXPECT_EQ(LastPoint + 1, int32_t(c.spheres.size()));
        if (c.errorLine == 0) {
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const qntest::RecordedBox& box = boxes.boxes()[0];
        EXPECT_EQ(box.text, "Syntax error line: " + std::to_string(c.errorLine));
        EXPECT_EQ(box.caption, "Error load file");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONSTOP));
    }
}

// Every keyword is accepted with its token count and refused with one less;
// only "SPH" makes anything.
TEST_F(PovcadFormat, EveryKeywordNeedsItsTokenCount)
{
    const struct {
        const char* keyword;
        int tokens;
    } table[] = {
        {"PLN", 11}, {"TOR", 12}, {"PTH", 11}, {"CYL", 12}, {"BOX", 10}, {"LTS", 10}, {"CON", 12}, {"HFL", 11},
        {"BEZ", 11}, {"SPH", 11}, {"RAW", 11}, {"DSC", 12}, {"ELI", 13}, {"SWP", 11}, {"EXT", 11},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.keyword);
        fileNew();
        boxes.clear();
        loadText(tokens(row.keyword, row.tokens) + tokens(row.keyword, row.tokens - 1));
        EXPECT_EQ(LastObject, strcmp(row.keyword, "SPH") == 0 ? 0 : -1);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Syntax error line: 2");
    }
}

// Spheres take the current attribute and come after what the scene holds.
TEST_F(PovcadFormat, SpheresJoinTheSceneWithTheCurrentAttribute)
{
    NewPoint(window());
    NewAttribute();
    NewAttribute();
    CurrentAttribute = 1;
    dir.write("two.cad", std::string(Sph) + "SPH 0.5 0 0 0 -1 -2 -3 0 0 0\n");
    load(path("two.cad"));
    load(path("two.cad"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastObject, 3);
    EXPECT_EQ(LastPoint, 4);
    const int32_t centers[4] = {1, 2, 3, 4};
    for (int32_t i = 0; i <= LastObject; ++i) {
        EXPECT_EQ(ObjectTable[i]->sphere.center, centers[i]);
        EXPECT_EQ(ObjectTable[i]->sphere.attribute, 1);
        EXPECT_EQ(PointTable[centers[i]]->active, 0);
    }
    EXPECT_EQ(PointTable[4]->z, -3.0);
}

// A sphere that cannot be made is a syntax error at its line; a centre made
// before a refused sphere stays.
TEST_F(PovcadFormat, RecordLimitsAreSyntaxErrors)
{
    const std::string file = std::string(Sph) + Sph + Sph;
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
    } cases[] = {
        {{3 + 1, 100, 100}, 0, 0},
        {{100, 2 + 1, 100}, 1, 0},
    };
    for (const auto& c : cases) {
        Restart(c.limits);
        boxes.clear();
        dir.write("limits.cad", file);
        load(path("limits.cad"));
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Syntax error line: 2");
        EXPECT_EQ(boxes.boxes()[0].caption, "Error load file");
    }
}

// Spheres go out as "SPH" lines and come back exactly after File New; what
// the format cannot hold is left out and counted.
TEST_F(PovcadFormat, WriterRoundTrip)
{
    const Ball balls[] = {{2, 1, 2, 3}, {0.1, 1.0 / 3.0, -2.5e-300, 1e300}, {5e-324, -0.0, 123456789.123456789, -1e-7}};
    for (const Ball& b : balls) {
        const int32_t p = NewPoint(window());
        PointTable[p]->x = b.x, PointTable[p]->y = b.y, PointTable[p]->z = b.z;
        SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
        s.kind = OBJ_SPHERE, s.center = p, s.radius = b.radius;
        PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;  // no line for it
        f.kind = OBJ_POLYGON, f.pointA = f.pointB = f.pointC = p;
    }
    SphereRec& lost = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    lost.kind = OBJ_SPHERE, lost.center = 99, lost.radius = 1;  // on no point

    save(path("scene.cad"));
    // The three triangles and the sphere on no point.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(4).c_str()}});
    boxes.clear();
    const std::string text = qntest::ReadWholeFile(path("scene.cad"));
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "SPH 2 0 0 0 1 2 3 0 0 0\r\n");

    fileNew();
    load(path("scene.cad"));
    EXPECT_TRUE(boxes.boxes().empty());
    const std::vector<Ball> expected(std::begin(balls), std::end(balls));
    EXPECT_EQ(spheres(), expected);
    EXPECT_TRUE(signbit(PointTable[ObjectTable[2]->sphere.center]->x));
}

// A save that cannot finish leaves the old file as it was, in both formats.
TEST_F(PovcadFormat, FailedSavesLeaveTheOldFile)
{
    for (PluginLibrary library : {LIB_QNPOVCAD, LIB_QNRAW}) {
        SCOPED_TRACE(PluginTable[library].library);
        const std::string target = path("old.scene");
        dir.write("old.scene", "old scene");
        boxes.clear();
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        PluginTable[library].init(HostBlock);
        PluginTable[library].save(window(), target.c_str());
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + target + "\nThe file is read-only.");
        EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");

        boxes.clear();
        HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        PluginTable[library].init(HostBlock);
        PluginTable[library].save(window(), target.c_str());
        CloseHandle(held);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error save File");
        EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"old.scene"});  // no temporary file left
    }
}

// A sphere with a value that is not finite is left out of the file with
// its centre, and one box says how many records were.
TEST_F(PovcadFormat, WriterCountsTheSpheresLeftOut)
{
    const Ball balls[] = {{1, 0, 0, 0}, {NAN, 1, 1, 1}, {2, INFINITY, 0, 0}, {3, 0, 0, 0}, {4, 0, -NAN, 0}};
    for (const Ball& b : balls) {
        const int32_t p = NewPoint(window());
        PointTable[p]->x = b.x, PointTable[p]->y = b.y, PointTable[p]->z = b.z;
        SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
        s.kind = OBJ_SPHERE, s.center = p, s.radius = b.radius;
    }
    save(path("scene.cad"));
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(3, 3).c_str()}});
    EXPECT_EQ(qntest::ReadWholeFile(path("scene.cad")), "SPH 1 0 0 0 0 0 0 0 0 0\r\nSPH 3 0 0 0 0 0 0 0 0 0\r\n");
}

// One record of every kind: the sphere comes back on its centre; the other
// six objects and every point but the sphere's centre are counted in the
// one box.
TEST_F(PovcadFormat, WriterCountsEveryRecordItLeavesOut)
{
    const qntest::OneKindEach kinds = qntest::BuildOneKindEach(window());
    save(path("kinds.cad"));
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(6, 11).c_str()}});
    boxes.clear();
    fileNew();
    load(path("kinds.cad"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(spheres(), (std::vector<Ball>{{1.5, kinds.sphere[0], kinds.sphere[1], kinds.sphere[2]}}));
    EXPECT_EQ(LastPoint, 0);
}

struct NothingCase {
    const char* name;
    std::function<void(HWND)> build;
    std::string box;  // empty: the file is written, empty, and no box is shown
};

// A scene of which nothing can be written leaves the old file as it was and
// says so in one box, kind by kind; an empty scene gives an empty file.
TEST_F(PovcadFormat, ASaveThatWouldWriteNothingSaysSo)
{
    auto points = [](HWND window, int n) {
        for (int i = 0; i < n; ++i)
            PointTable[NewPoint(window)]->x = i;
    };
    const std::string tail = ".\nNothing was written.";
    const NothingCase cases[] = {
        {"a lone point", [&](HWND w) { points(w, 1); },
         "The scene's 1 point that no written object uses cannot be written: this format cannot carry it" + tail},
        {"a triangle", [&](HWND w) {
             points(w, 3);
             PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
             f.pointA = 0, f.pointB = 1, f.pointC = 2;
         },
         "The scene's 1 object and 3 points that no written object uses cannot be written: this format cannot carry "
         "them" + tail},
        {"a sphere that is not finite", [&](HWND w) {
             points(w, 1);
             SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
             s.center = 0, s.radius = NAN;
         },
         "The scene's 1 object and 1 point that no written object uses cannot be written: this format cannot carry "
         "them" + tail},
        {"an empty scene", [](HWND) {}, ""},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        c.build(window());
        dir.write("old.cad", std::string(Sph));
        save(path("old.cad"));
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(qntest::ReadWholeFile(path("old.cad")), "");
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error save File");
        EXPECT_EQ(boxes.boxes()[0].owner, window());
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(qntest::ReadWholeFile(path("old.cad")), Sph);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"old.cad"});  // no temporary file left
    }
}

}  // namespace
