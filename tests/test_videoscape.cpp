// VideoScape GEO files through the real QNVS3D library, bound by the program
// and driven on the real main window: the header, points and polygons,
// damaged and hostile files, record limits, progress and the writer.
#include <math.h>
#include <string.h>

#include <array>
#include <string>
#include <vector>

#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

// "3DG1" and `count` points at x = 0 .. count - 1.
std::string header(int count)
{
    std::string text = "3DG1\n" + std::to_string(count) + "\n";
    for (int k = 0; k < count; ++k)
        text += std::to_string(k) + " 0 0\n";
    return text;
}

// A triangle as the x of its corners.
using Triangle = std::array<int, 3>;

class VideoScapeFormat : public qntest::FormatTest {
protected:
    VideoScapeFormat() : FormatTest(LIB_QNVS3D, "geo") {}
    std::vector<Triangle> triangles() const
    {
        std::vector<Triangle> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& f = ObjectTable[i]->polygon;
            EXPECT_EQ(f.kind, OBJ_POLYGON);
            EXPECT_EQ(f.attribute, 0);
            list.push_back({int(PointTable[f.pointA]->x), int(PointTable[f.pointB]->x), int(PointTable[f.pointC]->x)});
        }
        return list;
    }
};

struct Box {
    const char* caption;
    const char* text;  // a part of the box's text
};

struct ReadCase {
    const char* name;
    std::string text;
    int32_t points;
    std::vector<Triangle> triangles;
    std::vector<Box> boxes;
};

const Box NotGeo = {"INFO", "Not a VideoScape GEO file"};
const Box NoLine = {"INFO", "Error load File"};

std::vector<Triangle> fan(int corners)
{
    std::vector<Triangle> list;
    for (int l = 1; l + 1 < corners; ++l)
        list.push_back({0, l, l + 1});
    return list;
}

// Small files and damaged ones into a fresh scene: which triangles are made
// from which points, and which boxes are shown.
TEST_F(VideoScapeFormat, ReadsPointsAndPolygons)
{
    std::string sixty = header(60) + "60";
    for (int k = 0; k < 60; ++k)
        sixty += " " + std::to_string(k);
    sixty += " 3\n";
    const char binary[] = "3DG1\n\x01\x02\x00\x7f\xff\n";
    const ReadCase cases[] = {
        {"a quad makes a fan of two", header(4) + "4 0 1 2 3 1\n", 4, {{0, 1, 2}, {0, 2, 3}}, {}},
        {"the header in lower case between blanks", " \t3dg1  \r\n4\n0 0 0 1 0 0 2 0 0 3 0 0 3 3 2 1 7", 4,
         {{3, 2, 1}}, {}},
        {"a negative colour ends the polygons", header(4) + "3 0 1 2 -1\n3 1 2 3 1\n", 4, {{0, 1, 2}}, {}},
        {"a hexadecimal colour", header(4) + "3 0 1 2 0x7f0\n3 1 2 3 1\n3 0 2 3 -0x10\n3 0 1 3 1\n", 4,
         {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}}, {}},
        {"what follows the end is ignored", header(4) + "3 0 1 2 -2\nanything 3 1 2\n", 4, {{0, 1, 2}}, {}},
        {"polygons end at a word", header(4) + "3 0 1 2 1\nend\n3 1 2 3 1\n", 4, {{0, 1, 2}}, {}},
        {"sixty vertex numbers", sixty, 60, fan(60), {}},
        {"numbers at or past the count or below 0 are skipped", header(4) + "5 0 1 4 -1 2 1\n4 9 0 1 2 1\n", 4,
         {{0, 1, 2}, {0, 1, 2}}, {}},
        {"two vertex numbers make nothing", header(4) + "2 0 1 1\n0 1\n3 0 1 2 1\n", 4, {{0, 1, 2}}, {}},
        {"no polygons", header(3), 3, {}, {}},
        {"empty file", "", 0, {}, {NoLine}},
        {"an empty first line", "\n3DG1\n3\n0 0 0 1 0 0 2 0 0\n3 0 1 2 1\n", 0, {}, {NoLine}},
        {"blanks only on the first line", " \t \n3DG1\n", 0, {}, {NoLine}},
        {"another header", "3DG2\n3\n0 0 0 1 0 0 2 0 0\n3 0 1 2 1\n", 0, {}, {NotGeo}},
        {"the header with more after it", "3DG1 x\n3\n0 0 0 1 0 0 2 0 0\n3 0 1 2 1\n", 0, {}, {NotGeo}},
        {"a point count that is no number", "3DG1\nmany\n0 0 0\n", 0, {}, {{"Warning", "the point count"}}},
        {"a negative point count", "3DG1\n-3\n0 0 0\n", 0, {}, {{"Warning", "the point count"}}},
        {"a file cut inside a point", "3DG1\n3\n0 0 0\n1 0 0\n2 0", 2, {}, {{"Warning", "point 3 of"}}},
        {"a word inside a point", "3DG1\n3\n0 0 0\n1 x 0\n2 0 0\n3 0 1 2 1\n", 1, {}, {{"Warning", "point 2 of"}}},
        {"a point count far beyond the file", "3DG1\n2000000000\n0 0 0\n", 1, {}, {{"Warning", "point 2 of"}}},
        {"a file cut inside a polygon", header(4) + "3 0 1 2 1\n4 0 1 2", 4, {{0, 1, 2}},
         {{"Warning", "polygon 2 of"}}},
        {"a vertex count far beyond the file", header(4) + "3 0 1 2 1\n2000000000 0 1 2 3\n", 4, {{0, 1, 2}},
         {{"Warning", "polygon 2 of"}}},
        {"a polygon without its colour", header(4) + "3 0 1 2", 4, {}, {{"Warning", "polygon 1 of"}}},
        {"a vertex number that is no integer", header(4) + "3 0 1.5 2 1\n", 4, {}, {{"Warning", "polygon 1 of"}}},
        {"points that are not finite are left out with their triangles",
         "3DG1\n5\n0 0 0\n1 0 0\n1e39 0 0\nnan 0 0\n4 0 -inf\n4 0 1 2 3 1\n3 0 1 4 1\n", 2, {},
         {{"Warning", "6 records of the file were left out"}}},
        {"binary bytes", std::string(binary, sizeof binary - 1), 0, {}, {{"Warning", "the point count"}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(triangles(), c.triangles);
        EXPECT_EQ(LastAttribute, 0);
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 1);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const qntest::RecordedBox& box = boxes.boxes()[i];
            EXPECT_EQ(box.caption, c.boxes[i].caption);
            EXPECT_EQ(box.owner, window());
            EXPECT_NE(box.text.find(c.boxes[i].text), std::string::npos) << box.text;
            EXPECT_EQ(box.style, UINT(MB_OK | (box.caption == "INFO" ? MB_ICONINFORMATION : MB_ICONEXCLAMATION)));
        }
    }
}

struct NumberCase {
    const char* name;
    std::string coordinate;  // the y of the second of three points
    double y;                // what the point gets; NAN: it is left out
    const char* box;         // null: none; else a part of the one box
};

// Numbers as a coordinate of the second point of a triangle: a number
// beyond single precision, however it is spelled, leaves out its point and
// the triangle, the rest of the file reads on and one box counts them.
// Forms that are no decimal number stop the reading where they stand.
TEST_F(VideoScapeFormat, CoordinatesThatAreNotFiniteInSinglePrecision)
{
    const std::string hundredsOfDigits = "1" + std::string(300, '0');
    const std::string tinyDigits = "0." + std::string(400, '0') + "1";
    const std::string longRun = "1" + std::string(2000, '0');
    const char* const leftOut = "2 records of the file were left out";
    const NumberCase cases[] = {
        {"the largest single", "3.4028234e38", double(3.4028234e38f), nullptr},
        {"just beyond single", "3.4028236e38", NAN, leftOut},
        {"beyond a double", "1e999", NAN, leftOut},
        {"below a double", "-1e400", NAN, leftOut},
        {"three hundred digits", hundredsOfDigits, NAN, leftOut},
        {"four hundred digits after the point", tinyDigits, 0.0, nullptr},
        {"an infinity", "-Infinity", NAN, leftOut},
        {"a NaN with a payload", "NaN(123)", NAN, leftOut},
        {"a hexadecimal float", "0x1p3", NAN, "point 2 of"},
        {"a run longer than any number", longRun, NAN, "point 2 of"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText("3DG1\n4\n0 0 0\n1 " + c.coordinate + " 0\n2 0 0\n3 0 0\n3 0 1 2 1\n3 0 2 3 1\n");
        const bool stops = c.box && strstr(c.box, "point") == c.box;
        if (stops) {
            EXPECT_EQ(LastPoint, 0);
            EXPECT_EQ(LastObject, -1);
        } else if (isnan(c.y)) {
            // The triangle on the second point goes; the other is made.
            ASSERT_EQ(LastPoint, 2);
            EXPECT_EQ(triangles(), (std::vector<Triangle>{{0, 2, 3}}));
        } else {
            ASSERT_EQ(LastPoint, 3);
            EXPECT_EQ(PointTable[1]->y, c.y);
            EXPECT_EQ(triangles(), (std::vector<Triangle>{{0, 1, 2}, {0, 2, 3}}));
        }
        if (c.box)
            qntest::ExpectBoxes(boxes, {{"Warning", c.box}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    }
}

// Coordinates are read in single precision, axes as they stand; a second
// load's polygons use its own points.
TEST_F(VideoScapeFormat, PointsAndASecondLoad)
{
    loadText("3DG1\n3\n0.1 -2.5e3 1e-30\n1 2 3\n4 5 6\n3 0 1 2 1\n");
    ASSERT_EQ(LastPoint, 2);
    EXPECT_EQ(PointTable[0]->x, double(0.1f));
    EXPECT_EQ(PointTable[0]->y, -2500.0);
    EXPECT_EQ(PointTable[0]->z, double(1e-30f));
    EXPECT_EQ(PointTable[2]->z, 6.0);
    loadText("3DG1\n3\n0.1 -2.5e3 1e-30\n1 2 3\n4 5 6\n3 0 1 2 1\n");
    ASSERT_EQ(LastObject, 1);
    const PolygonRec& second = ObjectTable[1]->polygon;
    EXPECT_EQ(second.pointA, 3);
    EXPECT_EQ(second.pointB, 4);
    EXPECT_EQ(second.pointC, 5);
    EXPECT_TRUE(boxes.boxes().empty());
}

// A record that cannot be made ends the load with the allocation box; what
// was made stays.
TEST_F(VideoScapeFormat, RecordLimits)
{
    const std::string file = header(4) + "3 0 1 2 1\n3 1 2 3 1\n";
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, "Unable to Allocate memory qnvs3d 176"},
        {{100, 2 + 1, 100}, 3, 0, "Unable to Allocate memory qnvs3d 231"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        loadText(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
    }
}

// Progress goes to the popup open when it is drawn, even one opened after
// Init: this library reads the popup through the block each time.
TEST_F(VideoScapeFormat, ProgressToThePopupOpenNow)
{
    qntest::ProgressRecorder recorder;
    dir.write("small.geo", header(3) + "3 0 1 2 1\n");
    PluginTable[LIB_QNVS3D].init(HostBlock);
    StatusPopup = recorder.window();
    PluginTable[LIB_QNVS3D].load(window(), path("small.geo").c_str());
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Line: 1     "}, {STATUS_LINE_1, "Points      "}, {STATUS_LINE_2, "0"},
        {STATUS_LINE_2, "1"},            {STATUS_LINE_2, "2"},            {STATUS_LINE_1, "Faces       "},
        {STATUS_LINE_2, "0"},
    };
    EXPECT_EQ(recorder.lines, expected);

    recorder.lines.clear();
    load(path("small.geo"));
    EXPECT_TRUE(recorder.lines.empty());
}

// Triangles and a parallelogram come back, after File New, with the same
// corners in single precision; other objects and faces with points that
// cannot be written are left out with one box.
TEST_F(VideoScapeFormat, WriterRoundTrip)
{
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-30, 1e30, 5e-324, -0.0, 123456789.125, 7, -1e-7, 2.0 / 7};
    for (int i = 0; i < 10; ++i) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = values[i];
        point->y = values[(i + 3) % 10] * (i + 1);
        point->z = values[(i + 7) % 10] / (i + 1);
    }
    PointTable[NewPoint(window())]->x = 1e300;  // beyond single precision
    auto face = [](int16_t kind, int32_t a, int32_t b, int32_t c) {
        PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
        f.kind = kind, f.attribute = 0, f.pointA = a, f.pointB = b, f.pointC = c;
    };
    face(OBJ_POLYGON, 0, 1, 2);
    face(OBJ_PARALLELOGRAM, 3, 4, 5);
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.kind = OBJ_SPHERE, ball.center = 6, ball.radius = 1;
    face(OBJ_POLYGON, 9, 8, 7);
    face(OBJ_POLYGON, 9, 8, 10);  // a point that cannot be written
    face(OBJ_POLYGON, 9, 8, 11);  // a point the scene lacks

    using Corners = std::array<double, 9>;
    // Through memory, so that the rounding to single precision is not optimised away.
    auto single = [](double v) {
        volatile float rounded = float(v);
        return double(rounded);
    };
    auto coordinate = [](int32_t i, int k) {
        const PointRec* p = PointTable[i];
        return k == 0 ? p->x : k == 1 ? p->y : p->z;
    };
    auto corners = [&](int32_t a, int32_t b, int32_t c) {
        Corners t;
        const int32_t refs[3] = {a, b, c};
        for (int n = 0; n < 3; ++n)
            for (int k = 0; k < 3; ++k)
                t[3 * n + k] = single(coordinate(refs[n], k));
        return t;
    };
    std::vector<Corners> expected = {corners(0, 1, 2)};
    Corners abd = corners(3, 4, 5), adc = abd;
    for (int k = 0; k < 3; ++k) {
        const double d = single(coordinate(4, k) + coordinate(5, k) - coordinate(3, k));
        abd[6 + k] = d;
        adc[3 + k] = d;
    }
    expected.push_back(abd);
    expected.push_back(adc);
    expected.push_back(corners(9, 8, 7));

    save(path("scene.geo"));
    // The sphere, the two faces and the point that cannot be written.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "3 objects and 1 point that no written object uses were left out of the file: this format cannot carry "
              "them.");
    const std::string text = qntest::ReadWholeFile(path("scene.geo"));
    EXPECT_EQ(text.find("inf"), std::string::npos);
    boxes.clear();
    fileNew();
    load(path("scene.geo"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(LastPoint, 10);  // ten points and the parallelogram's fourth corner
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        SCOPED_TRACE(i);
        const PolygonRec& f = ObjectTable[i]->polygon;
        const Corners got = corners(f.pointA, f.pointB, f.pointC);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(got[k], expected[i][k]) << k;
            EXPECT_EQ(signbit(got[k]), signbit(expected[i][k])) << k;
        }
    }
}

struct UnwritableCase {
    const char* name;
    std::array<double, 3> extra;  // a fifth point
    bool faceOnIt;                // a triangle 0 1 4 besides the good one
    int16_t kind;                 // of that object
    const char* pointCount;       // the file's second line
    const char* box;              // null: none
};

// A point or a face whose numbers single precision cannot hold is left
// out, whether or not a face uses the point; one box counts them and the
// rest is written as it stands.
TEST_F(VideoScapeFormat, WriterLeavesOutWhatSinglePrecisionCannotHold)
{
    const double nan = std::nan("");
    const UnwritableCase cases[] = {
        {"a point that fits", {4, 5, 6}, false, OBJ_POLYGON, "5", nullptr},
        {"a lone point that is not a number", {0, nan, 0}, false, OBJ_POLYGON, "4",
         "1 point that no written object uses was left out"},
        {"a lone point just beyond single", {0, 0, 3.4028236e38}, false, OBJ_POLYGON, "4",
         "1 point that no written object uses was left out"},
        {"a point beyond single under a face", {-1e39, 0, 0}, true, OBJ_POLYGON, "4",
         "1 object and 1 point that no written object uses were left out"},
        {"a parallelogram whose fourth corner passes single", {3e38, 0, 0}, true, OBJ_PARALLELOGRAM, "5",
         "1 object was left out"},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // Corner 1 lies at 3e38 too, so that 1 + 4 - 0 passes single precision.
        const double points[5][3] = {
            {0, 0, 0}, {c.kind == OBJ_PARALLELOGRAM ? 3e38 : 1.0, 0, 0}, {0, 1, 0}, {1, 1, 0},
            {c.extra[0], c.extra[1], c.extra[2]}};
        for (const auto& xyz : points) {
            PointRec* point = PointTable[NewPoint(window())];
            point->x = xyz[0], point->y = xyz[1], point->z = xyz[2];
        }
        auto face = [](int16_t kind, int32_t a, int32_t b, int32_t cc) {
            PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
            f.kind = kind, f.attribute = 0, f.pointA = a, f.pointB = b, f.pointC = cc;
        };
        face(OBJ_POLYGON, 0, 2, 3);
        if (c.faceOnIt)
            face(c.kind, 0, 1, 4);
        save(path("scene.geo"));
        if (c.box)
            qntest::ExpectBoxes(boxes, {{"Warning", c.box}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        const std::string text = qntest::ReadWholeFile(path("scene.geo"));
        EXPECT_EQ(text.substr(0, 6 + strlen(c.pointCount) + 2), std::string("3DG1\r\n") + c.pointCount + "\r\n");
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        // The good triangle is the only polygon.
        const std::string last = "\r\n3 0 2 3 1\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
        EXPECT_EQ(text.find(last), text.size() - last.size()) << text;
    }
}

// The bytes of a small scene.
TEST_F(VideoScapeFormat, WriterText)
{
    for (double x : {0.0, 1.0, 0.5}) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = x;
        point->y = LastPoint == 1 ? 1.0 : 0.0;
        point->z = LastPoint == 2 ? -0.25 : 0.0;
    }
    PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    f.kind = OBJ_POLYGON, f.attribute = 0, f.pointA = 0, f.pointB = 2, f.pointC = 1;
    save(path("small.geo"));
    EXPECT_EQ(qntest::ReadWholeFile(path("small.geo")), "3DG1\r\n3\r\n0 0 0\r\n1 1 0\r\n0.5 0 -0.25\r\n3 0 2 1 1\r\n");
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
