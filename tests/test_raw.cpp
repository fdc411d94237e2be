// RAW triangle files through the real QNRAW library, bound by the program and
// driven on the real main window: names and attributes, hostile files,
// record limits, progress, real files made elsewhere and the writer.
#include <math.h>
#include <string.h>

#include <array>
#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/onekindeach.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/statuspopup.h"

namespace {

const char* const Tri = "0 0 0 1 0 0 0 1 0\n";

class RawFormat : public qntest::FormatTest {
protected:
    RawFormat() : FormatTest(LIB_QNRAW, "raw") {}
    // Every face refers to points and an attribute of the scene.
    void expectSceneConsistent() const
    {
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& face = ObjectTable[i]->polygon;
            ASSERT_EQ(face.kind, OBJ_POLYGON);
            for (int32_t ref : {face.pointA, face.pointB, face.pointC}) {
                EXPECT_GE(ref, 0);
                EXPECT_LE(ref, LastPoint);
            }
            EXPECT_GE(face.attribute, 0);
            EXPECT_LE(face.attribute, LastAttribute);
        }
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 1);
    }
    std::vector<std::string> attributeNames() const
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i <= LastAttribute; ++i)
            names.emplace_back(AttributeTable[i]->name);
        return names;
    }
    std::vector<int16_t> faceAttributes() const
    {
        std::vector<int16_t> list;
        for (int32_t i = 0; i <= LastObject; ++i)
            list.push_back(ObjectTable[i]->polygon.attribute);
        return list;
    }
};

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> attributes;
    std::vector<int16_t> faces;  // the attribute of each face made
    const char* warning;         // null: no box; else a part of the one box
};

std::string repeat(char c, size_t count) { return std::string(count, c); }

// Small files and hostile ones into a fresh scene: what is made, which
// attribute each face gets, and at most one box. Nothing refers to nothing.
TEST_F(RawFormat, ReadsNamesAndTrianglesAndStopsAtDamage)
{
    const ReadCase cases[] = {
        {"no name lines: attribute 0", std::string(Tri) + Tri, {"QuarnelAtt0"}, {0, 0}, nullptr},
        {"first name takes attribute 0, a second makes attribute 1",
         std::string("Red Plastic\n") + Tri + "Blue\n" + Tri + Tri,
         {"Red_Plastic", "Blue"},
         {0, 1, 1},
         nullptr},
        {"two names in a row: only the first replaces attribute 0", std::string("A\nB\n") + Tri, {"A", "B"}, {1},
         nullptr},
        {"every blank of the line becomes _", std::string("Red\tGlass  x \n") + Tri, {"Red_Glass__x_"}, {0}, nullptr},
        {"line ends of another system", std::string("Red\r\n0 0 0 1 0 0 0 1 0\r\n"), {"Red"}, {0}, nullptr},
        {"a long name is cut to 19", std::string("Abcdefghijklmnopqrstuvwxyz 123\n") + Tri, {"Abcdefghijklmnopqrs"},
         {0},
         nullptr},
        {"a name token longer than any buffer", "N" + repeat('x', 5000) + " tail\n" + Tri, {"N" + repeat('x', 18)},
         {0},
         nullptr},
        {"a name line longer than any buffer is read whole",
         "Ab " + repeat('y', 100000) + "\n" + Tri + "Cd\n" + Tri,
         {"Ab_" + repeat('y', 16), "Cd"},
         {0, 1},
         nullptr},
        {"a name that starts with nan is a name", std::string("nan 1 2\n") + Tri, {"nan_1_2"}, {0}, nullptr},
        {"nine numbers over three lines, signs and exponents", "-1 +2 .5\n3e0 4.E1 5\n6 7 -8.25e-1\n",
         {"QuarnelAtt0"},
         {0},
         nullptr},
        {"empty file", "", {"QuarnelAtt0"}, {}, nullptr},
        {"only blanks and line ends", " \n\t\r\n\n", {"QuarnelAtt0"}, {}, nullptr},
        {"file cut inside a triangle", std::string(Tri) + "1 2 3 4", {"QuarnelAtt0"}, {0}, "triangle 2 of"},
        {"twelve numbers then a name line",
         "A\n1 2 3 4 5 6 7 8 9 10 11 12\nB\n" + std::string(Tri),
         {"A"},
         {0},
         "triangle 2 of"},
        {"a word that is no number", "1 2 3 4 5 # 7 8 9\n" + std::string(Tri), {"QuarnelAtt0"}, {}, "triangle 1 of"},
        {"a minus infinity", "-inf 2 3 4 5 6 7 8 9\n", {"QuarnelAtt0"}, {}, "triangle 1 of"},
        {"a number with text after it", std::string(Tri) + "1.5x 2 3 4 5 6 7 8 9\n", {"QuarnelAtt0"}, {0},
         "triangle 2 of"},
        {"a hexadecimal number", "0x1p3 2 3 4 5 6 7 8 9\n", {"QuarnelAtt0"}, {}, "triangle 1 of"},
        {"a number token longer than any buffer", "1." + repeat('0', 400) + " 2 3 4 5 6 7 8 9\n", {"QuarnelAtt0"},
         {},
         "triangle 1 of"},
        {"binary bytes", std::string("\x01\x02\x00\x7f\xff", 5) + "\n", {"QuarnelAtt0"}, {}, "triangle 1 of"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(attributeNames(), c.attributes);
        EXPECT_EQ(faceAttributes(), c.faces);
        EXPECT_EQ(LastPoint + 1, 3 * int32_t(c.faces.size()));
        expectSceneConsistent();
        if (!c.warning) {
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const qntest::RecordedBox& box = boxes.boxes()[0];
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.owner, window());
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_NE(box.text.find(c.warning), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(path("case.raw")), std::string::npos) << box.text;
    }
}

// Reading stops at a triangle that cannot be read, and the box says why:
// the file ends inside it, a word where a number belongs, or a word longer
// than any number needs (255 characters are still read).
TEST_F(RawFormat, AStoppedTriangleSaysWhy)
{
    const struct {
        const char* name;
        std::string text;
        int32_t faces;
        const char* cause;  // null: no box
    } cases[] = {
        {"the file ends inside it", std::string(Tri) + "1 2 3 4", 1, "the file ends inside it"},
        {"a word where a number belongs", std::string(Tri) + "1 2 3 4 5 # 7 8 9\n", 1, "it does not have nine numbers"},
        {"a number of 256 characters", "1." + repeat('0', 254) + " 2 3 4 5 6 7 8 9\n" + Tri, 0,
         "it holds a word longer than 255 characters"},
        {"a number of 255 characters", "1." + repeat('0', 253) + " 2 3 4 5 6 7 8 9\n" + Tri, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastObject + 1, c.faces);
        const std::string box = c.cause ? "Reading stopped at triangle " + std::to_string(c.faces + 1) + " of " +
                                              path("case.raw") + ": " + c.cause +
                                              ". The triangles before it were kept."
                                        : "";
        qntest::ExpectWarningOrNone(boxes, box, window());
    }
}

// The points of a triangle are the nine numbers in order, each made active.
TEST_F(RawFormat, PointsTakeTheNumbersAsTheyStand)
{
    loadText("-1.5 2 3.25\n4 -5e2 6\n7 8 1e-300\n");
    ASSERT_EQ(LastPoint, 2);
    const double expected[9] = {-1.5, 2, 3.25, 4, -500, 6, 7, 8, 1e-300};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(PointTable[k]->x, expected[3 * k]);
        EXPECT_EQ(PointTable[k]->y, expected[3 * k + 1]);
        EXPECT_EQ(PointTable[k]->z, expected[3 * k + 2]);
    }
    const PolygonRec& face = ObjectTable[0]->polygon;
    EXPECT_EQ(face.pointA, 0);
    EXPECT_EQ(face.pointB, 1);
    EXPECT_EQ(face.pointC, 2);
}

// Every number reads as the nearest double, as the compiler reads the same
// text: short ones, ones at the edges of exact arithmetic and long ones.
TEST_F(RawFormat, NumbersReadAsTheNearestDouble)
{
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"0.1", 0.1},
        {"-0.000057", -0.000057},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"9007199254740993", 9007199254740993.0},
        {"0.30000000000000004", 0.30000000000000004},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"4.35e-22", 4.35e-22},
        {"8.5e-23", 8.5e-23},
        {"000000000000000000000001.5", 1.5},
        {"1.500000000000000000000000", 1.5},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1e-400", 0.0},
        {"-0", -0.0},
    };
    std::string text;
    for (const auto& n : numbers)
        text += std::string(n.text) + " 0 0\n";
    // Fill the last triangle with zeros.
    for (size_t i = sizeof numbers / sizeof numbers[0]; i % 3 != 0; ++i)
        text += "0 0 0\n";
    loadText(text);
    EXPECT_TRUE(boxes.boxes().empty());
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) {
        SCOPED_TRACE(numbers[i].text);
        ASSERT_LE(int32_t(i), LastPoint);
        EXPECT_EQ(PointTable[i]->x, numbers[i].value);
        EXPECT_EQ(signbit(PointTable[i]->x), signbit(numbers[i].value));
    }
}

// Into a scene that is not fresh: names always make new attributes, faces
// without a name line take the last attribute, and a second load's faces
// use its own points.
TEST_F(RawFormat, LoadsIntoAScene)
{
    // Attribute 0 renamed: not the fresh scene's.
    snprintf(AttributeTable[0]->name, sizeof AttributeTable[0]->name, "%s", "Mine");
    loadText(std::string("Red\n") + Tri);
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Mine", "Red"}));
    EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{1}));

    fileNew();
    NewAttribute();
    NewAttribute();
    CurrentAttribute = 0;
    loadText(Tri);
    EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{2}));

    // The second load of the same file: objects exist, so its name is new.
    loadText(std::string("Red\n") + Tri);
    loadText(std::string("Red\n") + Tri);
    EXPECT_EQ(LastAttribute, 4);
    ASSERT_EQ(LastObject, 2);
    EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{2, 3, 4}));
    const PolygonRec& last = ObjectTable[2]->polygon;
    EXPECT_EQ(last.pointA, 6);
    EXPECT_EQ(last.pointC, 8);
    expectSceneConsistent();
    EXPECT_TRUE(boxes.boxes().empty());
}

// A record that cannot be made ends the load with the allocation box naming
// the step; what was made stays.
TEST_F(RawFormat, RecordLimitsEndTheLoad)
{
    const std::string file = std::string("A\n") + Tri + "B\n" + Tri + "C\n" + Tri;
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        const char* box;
    } cases[] = {
        {{3 + 3, 100, 100}, 2, 0, 1, "Unable to Allocate memory qnraw 282"},
        {{3 + 4, 100, 100}, 3, 0, 1, "Unable to Allocate memory qnraw 305"},
        {{3 + 5, 100, 100}, 4, 0, 1, "Unable to Allocate memory qnraw 328"},
        {{100, 2 + 1, 100}, 5, 0, 1, "Unable to Allocate memory qnraw 352"},
        {{100, 100, 2}, 5, 1, 1, "Unable to Allocate memory qnraw 253"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        dir.write("limits.raw", file);
        load(path("limits.raw"));
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_LE(ObjectTable[i]->polygon.pointC, LastPoint);
    }
}

// The texts sent to the program's "Status" popup, seen by a hook.
std::vector<std::string> PopupTexts;
HWND WatchedPopup;

LRESULT CALLBACK watchPopup(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == WatchedPopup && call->message == WM_COMMAND && call->lParam)
        PopupTexts.emplace_back(reinterpret_cast<const char*>(call->lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The program's own popup paints at most every 15 ms: a large load sends it
// only a few of its face counts, and always the last one.
TEST_F(RawFormat, ProgramPopupIsSentFewTextsEndingOnTheLastFace)
{
    constexpr int FACES = 3000;
    std::string text = "A\n";
    for (int i = 0; i < FACES; ++i)
        text += Tri;
    dir.write("many.raw", text);
    WatchedPopup = OpenStatusPopup();
    ASSERT_NE(WatchedPopup, nullptr);
    PopupTexts.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watchPopup, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    load(path("many.raw"));
    UnhookWindowsHookEx(hook);
    CloseStatusPopup();
    WatchedPopup = nullptr;
    EXPECT_EQ(LastObject, FACES - 1);
    ASSERT_FALSE(PopupTexts.empty());
    EXPECT_EQ(PopupTexts.back(), "Reading Face 3000      ");
    // At most one text in eight questions, and the last one.
    EXPECT_LE(PopupTexts.size(), size_t(FACES / 8 + 1));
}

// One padded line per triangle to the popup open at Init; none without it.
TEST_F(RawFormat, ProgressPerTriangleToThePopupTakenAtInit)
{
    qntest::ProgressRecorder recorder;
    HWND popup = recorder.window();
    auto& progressLines = recorder.lines;
    ASSERT_NE(popup, nullptr);
    dir.write("two.raw", std::string("A\n") + Tri + Tri);

    progressLines.clear();
    StatusPopup = popup;
    load(path("two.raw"));
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Reading Face 1      "},
        {STATUS_LINE_1, "Reading Face 2      "},
    };
    EXPECT_EQ(progressLines, expected);

    progressLines.clear();
    StatusPopup = nullptr;
    PluginTable[LIB_QNRAW].init(HostBlock);
    StatusPopup = popup;  // opened after Init: not the library's popup
    PluginTable[LIB_QNRAW].load(window(), path("two.raw").c_str());
    EXPECT_TRUE(progressLines.empty());
    StatusPopup = nullptr;
}

// Files written by other programs. Wuson.raw: the counts and the bounds that
// another reader reports for it. WithColor.raw puts three colour numbers
// before each triangle, so its lines are not nine numbers each.
TEST_F(RawFormat, RealFiles)
{
    load(qntest::SourcePath("tests/data/Wuson.raw"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastObject, 3731);
    ASSERT_EQ(LastPoint, 3 * 3732 - 1);
    EXPECT_EQ(LastAttribute, 0);
    expectSceneConsistent();
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const double xyz[3] = {PointTable[i]->x, PointTable[i]->y, PointTable[i]->z};
        for (int k = 0; k < 3; ++k) {
            low[k] = fmin(low[k], xyz[k]);
            high[k] = fmax(high[k], xyz[k]);
        }
    }
    const double expectLow[3] = {-0.459976, -0.000566, -1.622242}, expectHigh[3] = {0.459976, 1.515251, 1.622242};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(low[k], expectLow[k]) << k;
        EXPECT_EQ(high[k], expectHigh[k]) << k;
    }
    EXPECT_EQ(PointTable[0]->x, 0.163313);
    EXPECT_EQ(PointTable[LastPoint]->z, -1.146774);

    fileNew();
    load(qntest::SourcePath("tests/data/WithColor.raw"));
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Hans_Peter"}));
    EXPECT_EQ(LastObject, 1);
    EXPECT_EQ(PointTable[0]->x, 0.5);  // the colour taken as a corner
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("triangle 3 of"), std::string::npos) << boxes.boxes()[0].text;
    expectSceneConsistent();
}

// A scene of triangles and parallelograms under several attributes goes out
// grouped by attribute and comes back, after File New, with the same
// attributes and exactly the same corners; saving again gives the same bytes.
TEST_F(RawFormat, WriterRoundTrip)
{
    const char* names[] = {"Red Glass", "", "3D Chrome", "Blue"};
    for (const char* name : names) {
        AttributeRec* attribute = AttributeTable[NewAttribute()];
        snprintf(attribute->name, sizeof attribute->name, "%s", name);
    }
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-300, 1e300, 5e-324, -0.0, 123456789.123456789, 7, -1e-7, 2.0 / 7};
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
    face(OBJ_POLYGON, 4, 0, 1, 2);
    face(OBJ_POLYGON, 1, 3, 4, 5);
    face(OBJ_PARALLELOGRAM, 3, 6, 7, 8);
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.kind = OBJ_SPHERE, ball.center = 9, ball.radius = 1;
    face(OBJ_POLYGON, 1, 9, 10, 11);
    face(OBJ_POLYGON, 1, 9, 10, 12);   // a point the scene lacks: not written, counted
    face(OBJ_POLYGON, 77, 2, 1, 0);    // an attribute the scene lacks: with attribute 0

    // What each attribute should come back with, as corner triples.
    struct Tri3 {
        double v[9];
    };
    auto corners = [](int32_t a, int32_t b, int32_t c) {
        Tri3 t;
        const int32_t refs[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            t.v[3 * k] = PointTable[refs[k]]->x;
            t.v[3 * k + 1] = PointTable[refs[k]]->y;
            t.v[3 * k + 2] = PointTable[refs[k]]->z;
        }
        return t;
    };
    std::vector<std::pair<int16_t, Tri3>> expected = {{0, corners(2, 1, 0)},
                                                     {1, corners(3, 4, 5)},
                                                     {1, corners(9, 10, 11)}};
    Tri3 abc = corners(6, 7, 8), abd = abc, adc = abc;
    for (int k = 0; k < 3; ++k) {
        const double d = abc.v[3 + k] + abc.v[6 + k] - abc.v[k];
        abd.v[6 + k] = d;
        adc.v[3 + k] = d;
    }
    expected.push_back({3, abd});
    expected.push_back({3, adc});
    expected.push_back({4, corners(0, 1, 2)});

    save(path("scene.raw"));
    // The sphere and the face on a point the scene lacks.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(2).c_str()}});
    boxes.clear();
    fileNew();
    load(path("scene.raw"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(attributeNames(),
              (std::vector<std::string>{"QuarnelAtt0", "Red_Glass", "QuarnelAtt2", "Att_3D_Chrome", "Blue"}));
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        SCOPED_TRACE(i);
        const PolygonRec& f = ObjectTable[i]->polygon;
        EXPECT_EQ(f.attribute, expected[i].first);
        const Tri3 got = corners(f.pointA, f.pointB, f.pointC);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(got.v[k], expected[i].second.v[k]) << k;
            EXPECT_EQ(signbit(got.v[k]), signbit(expected[i].second.v[k])) << k;
        }
    }
    save(path("again.raw"));
    EXPECT_EQ(qntest::ReadWholeFile(path("again.raw")), qntest::ReadWholeFile(path("scene.raw")));
}

// The bytes of a small scene: a name line per attribute, even one without
// faces, then one line of nine numbers per triangle.
TEST_F(RawFormat, WriterText)
{
    for (double x : {0.0, 1.0, 0.0, 0.5}) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = x;
        point->y = LastPoint == 2 ? 1.0 : 0.0;
        point->z = LastPoint == 3 ? -0.25 : 0.0;
    }
    snprintf(AttributeTable[NewAttribute()]->name, sizeof AttributeRec::name, "%s", "Unused");
    PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    f.kind = OBJ_POLYGON, f.attribute = 0, f.pointA = 0, f.pointB = 1, f.pointC = 3;
    save(path("small.raw"));
    EXPECT_EQ(qntest::ReadWholeFile(path("small.raw")), "QuarnelAtt0\r\n0 0 0 1 0 0 0.5 0 -0.25\r\nUnused\r\n");
}

// A number beyond a double is still a number: its triangle and the
// triangle's points are left out, the file reads on, and one box counts
// them.
TEST_F(RawFormat, TrianglesWithNumbersBeyondADoubleAreLeftOut)
{
    for (const char* huge : {"1e999", "-1e400", "17976931348623159e292"}) {
        SCOPED_TRACE(huge);
        fileNew();
        boxes.clear();
        loadText(std::string(Tri) + "1 2 3 4 5 " + huge + " 7 8 9\nB\n" + huge + " 0 0 1 1 1 2 2 2\n2 0 0 0 2 0 0 0 2\n");
        EXPECT_EQ(attributeNames(), (std::vector<std::string>{"QuarnelAtt0", "B"}));
        EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{0, 1}));
        ASSERT_EQ(LastPoint, 5);
        EXPECT_EQ(PointTable[3]->x, 2);
        EXPECT_EQ(PointTable[5]->z, 2);
        expectSceneConsistent();
        qntest::ExpectBoxes(
            boxes, {{"Warning", "8 records of the file were left out: they hold values that are not finite numbers."}});
    }
}

// Faces on points that are not finite, or whose fourth corner overflows,
// are left out of the file and counted in one box; the rest reads back.
TEST_F(RawFormat, WriterLeavesOutFacesThatAreNotFinite)
{
    const double corners[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {NAN, 0, 0}, {1e308, 0, 0}, {1.5e308, 1, 0}};
    for (const auto& c : corners) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = c[0], point->y = c[1], point->z = c[2];
    }
    auto face = [](int16_t kind, int32_t a, int32_t b, int32_t c) {
        PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
        f.kind = kind, f.attribute = 0, f.pointA = a, f.pointB = b, f.pointC = c;
    };
    face(OBJ_POLYGON, 0, 1, 2);
    face(OBJ_POLYGON, 0, 3, 2);        // a corner that is not a number
    face(OBJ_PARALLELOGRAM, 2, 4, 5);  // a fourth corner beyond a double
    face(OBJ_POLYGON, 2, 1, 0);
    face(OBJ_POLYGON, 0, 1, 99);       // on no point: not written, counted
    save(path("scene.raw"));
    // Three faces, and points 3, 4 and 5 that no written face uses.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(3, 3).c_str()}});
    EXPECT_EQ(qntest::ReadWholeFile(path("scene.raw")), "QuarnelAtt0\r\n0 0 0 1 0 0 0 1 0\r\n0 1 0 1 0 0 0 0 0\r\n");
}

}  // namespace
