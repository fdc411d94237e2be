// The script format through the real QNSCRIPT library, bound by the program
// and driven on the real main window: the commands and their edge cases,
// damaged and hostile scripts, and the writer read back by the reader.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

// Degree-to-radian factor that the ring and superquadric expectations multiply by. They compare
// with EXPECT_DOUBLE_EQ, so the product only has to land within a few ulps of what the reader
// stores.
constexpr double DEG = 0.01745329277777778;

// Fixture that runs every test here against LIB_QNSCRIPT, with "scr" as the extension handed to
// FormatTest.
class ScriptFormat : public qntest::FormatTest {
protected:
    ScriptFormat() : FormatTest(LIB_QNSCRIPT, "scr") {}
};

// Compares one scene point by exact equality. The two ASSERTs return from this helper before
// PointTable is indexed outside PT_CURSOR..LastPoint, so a load that made too few points fails
// instead of reading a missing entry.
void expectPoint(int32_t index, double x, double y, double z)
{
    ASSERT_GE(index, PT_CURSOR);
    ASSERT_LE(index, LastPoint);
    EXPECT_EQ(PointTable[index]->x, x) << "point " << index;
    EXPECT_EQ(PointTable[index]->y, y) << "point " << index;
    EXPECT_EQ(PointTable[index]->z, z) << "point " << index;
}

// The thirteen numbers after an attribute name on an "A" line, with a leading space because it is
// appended to "A name". The checks pin texture 3, fuzz 0.5, mirror 0.25 and refraction 1.5. Since
// 0.125 appears only in the third triple and 1 only at the eleventh number, ambience comes from
// the 0.125 triple and diffuse[0] from the 1 0 0 triple.
const char* const AttrLine = " 3 0.5 0.25 1.5 0 0 0 0.125 0.125 0.125 1 0 0\n";

// One script loaded into a fresh scene, with the last indices expected afterwards. A lastPoint or
// lastObject of -1 means the table stays empty. lastAttribute is 0 when no attribute was added,
// because a fresh scene already holds attribute 0, which the first A reuses.
struct Case {
    const char* name;
    std::string script;
    int32_t lastPoint, lastObject;
    int16_t lastAttribute;
    const char* box;  // the "PROBLEM IN SCRIPT FILE" text, or null
    // Runs after the counts and the box have been compared; a null check skips it.
    std::function<void()> check;
};

// The commands into a fresh scene, each with what it makes and the error
// that ends it; errors keep what the lines before them made.
TEST_F(ScriptFormat, CommandsAndTheirEdgeCases)
{
    // Box texts are compared exactly, so the out-of-range texts, which lack the trailing newline
    // the other texts carry, are written just as the reader produces them.
    const Case cases[] = {
        {"P exchanges y and z and makes the point active", "P 1 2 3\n", 0, -1, 0, nullptr,
         [] {
             // "P 1 2 3" stores (1, 3, 2): the second and third numbers change places as y and z.
             expectPoint(0, 1, 3, 2);
             EXPECT_EQ(PointTable[0]->active, 1);
         }},
        {"m scales the points that follow", "P 1 2 3\nm 2\nP 1 2 3\n", 1, -1, 0, nullptr,
         [] { expectPoint(1, 2, 6, 4); }},
        {"V and v set target and camera without the exchange", "m 2\nV 1 2 3\nv 4 5 6\n", -1, -1, 0, nullptr,
         [] {
             // m 2 applies to V and v, but they keep x, y, z in order: V 1 2 3 gives target (2, 4,
             // 6) and v 4 5 6 gives camera (8, 10, 12). The same values appear in GlobalSettings.
             expectPoint(PT_TARGET, 2, 4, 6);
             expectPoint(PT_CAMERA, 8, 10, 12);
             EXPECT_EQ(GlobalSettings->atX, 2.0);
             EXPECT_EQ(GlobalSettings->atZ, 6.0);
             EXPECT_EQ(GlobalSettings->fromY, 10.0);
         }},
        {"first A reuses attribute 0, the second adds one",
         std::string("A red") + AttrLine + "A blue" + AttrLine, -1, -1, 1, nullptr,
         [] {
             // Attribute 0 is renamed by the first A; only the second A raises LastAttribute to 1.
             EXPECT_STREQ(AttributeTable[0]->name, "red");
             EXPECT_STREQ(AttributeTable[1]->name, "blue");
             const AttributeRec& a = *AttributeTable[0];
             EXPECT_EQ(a.texture, 3);
             EXPECT_EQ(a.fuzz, 0.5);
             EXPECT_EQ(a.mirror, 0.25);
             EXPECT_EQ(a.refraction, 1.5);
             EXPECT_EQ(a.ambience[2], 0.125);
             EXPECT_EQ(a.diffuse[0], 1.0);
         }},
        {"a digit-led name is not stored", std::string("A 7up") + AttrLine, -1, -1, 0, nullptr,
         [] { EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0"); }},
        {"T on the script's own points", "P 0 0 0\nP 1 0 0\nP 0 1 0\nT 0 0 1 2\n", 2, 0, 0, nullptr,
         [] {
             // The first number after T is the attribute, then three point indices. Unlike the
             // point made by P, the triangle's header.active stays 0.
             const PolygonRec& t = ObjectTable[0]->polygon;
             EXPECT_EQ(t.kind, OBJ_POLYGON);
             EXPECT_EQ(t.pointA, 0);
             EXPECT_EQ(t.pointC, 2);
             EXPECT_EQ(ObjectTable[0]->header.active, 0);
         }},
        {"T numbers count points of every command", "s x 0 0 0 1\nP 1 0 0\nP 0 1 0\nT x 2 0 1\n", 2, 1, 0, nullptr,
         [] {
             // The sphere's centre is point 0 of this load, so the P lines made points 1 and 2,
             // and "T x 2 0 1" gives pointA 2 and pointB 0. The unknown name "x" does not stop the
             // line.
             EXPECT_EQ(ObjectTable[1]->polygon.pointA, 2);
             EXPECT_EQ(ObjectTable[1]->polygon.pointB, 0);
         }},
        {"T naming a point not made is an error of its line", "P 0 0 0\nP 1 0 0\nP 0 1 0\nT 0 0 1 3\nP 5 5 5\n", 2,
         -1, 0, "Point out of range line: 4", nullptr},
        {"T with a negative number", "P 0 0 0\nT 0 -1 0 0\n", 0, -1, 0, "Point out of range line: 2", nullptr},
        {"s with an unknown attribute name takes attribute 0; radius scales", "m 2\ns nosuch 1 2 3 4\n", 0, 0, 0,
         nullptr,
         [] {
             // m 2 doubles the centre (1, 2, 3) to (2, 6, 4) after the swap, and the radius 4 to
             // 8. The unknown name "nosuch" falls back to attribute 0.
             const SphereRec& s = ObjectTable[0]->sphere;
             EXPECT_EQ(s.kind, OBJ_SPHERE);
             EXPECT_EQ(s.attribute, 0);
             EXPECT_EQ(s.center, 0);
             EXPECT_EQ(s.radius, 8.0);
             expectPoint(0, 2, 6, 4);
         }},
        {"S makes four points and two triangles", "S 0 1 2 3 4 5 6\n", 3, 1, 0, nullptr,
         [] {
             // The two corners (1, 2, 3) and (4, 5, 6) become swapped corners (1, 3, 2) and (4, 6,
             // 5). The four points keep each corner's x and z and take y from both corners: (x1,
             // y1), (x1, y2), (x2, y2), (x2, y1).
             expectPoint(0, 1, 3, 2);
             expectPoint(1, 1, 6, 2);
             expectPoint(2, 4, 6, 5);
             expectPoint(3, 4, 3, 5);
             const PolygonRec &a = ObjectTable[0]->polygon, &b = ObjectTable[1]->polygon;
             // Each triangle's indices are packed as a three-digit number: 12 reads as 0, 1, 2 and
             // 230 as 2, 3, 0, the two halves of the quad.
             EXPECT_EQ(a.pointA * 100 + a.pointB * 10 + a.pointC, 12);
             EXPECT_EQ(b.pointA * 100 + b.pointB * 10 + b.pointC, 230);
         }},
        {"t and p make their points in order", "t 0 1 2 3 4 5 6 7 8 9\np 0 1 2 3 4 5 6 7 8 9\n", 5, 1, 0, nullptr,
         [] {
             // The t line takes attribute 0, then corners (1, 2, 3), (4, 5, 6) and (7, 8, 9); its
             // third corner is point 2, swapped to (7, 9, 8). The p line then made points 3..5.
             expectPoint(2, 7, 9, 8);
             EXPECT_EQ(ObjectTable[0]->header.kind, OBJ_POLYGON);
             const ParallelogramRec& g = ObjectTable[1]->parallelogram;
             EXPECT_EQ(g.kind, OBJ_PARALLELOGRAM);
             EXPECT_EQ(g.pointA, 3);
             EXPECT_EQ(g.pointC, 5);
         }},
        {"r keeps its radii unscaled and turns degrees to radians", "m 3\nr 0 1 2 3 4 5 90 180 -45\n", 0, 0, 0,
         nullptr,
         [] {
             // The centre 1 2 3 is scaled by 3 and swapped to (3, 9, 6), while the radii 4 and 5
             // ignore m 3. The angles 90, 180 and -45 become rotX, rotY and rotZ in radians.
             const AnnulusRec& a = ObjectTable[0]->annulus;
             EXPECT_EQ(a.radius1, 4.0);
             EXPECT_EQ(a.radius2, 5.0);
             EXPECT_DOUBLE_EQ(a.rotX, 90 * DEG);
             EXPECT_DOUBLE_EQ(a.rotZ, -45 * DEG);
             expectPoint(0, 3, 9, 6);
         }},
        {"q stores exponents, scales and rotations", "q 0 1 2 3 0.5 2 1 2 3 10 20 30\n", 0, 0, 0, nullptr,
         [] {
             // After the attribute come the centre 1 2 3, eps0 0.5, eps1 2, scales 1 2 3 and
             // rotations 10 20 30 degrees. scaleY is the second scale, unswapped.
             const SuperQuadricRec& q = ObjectTable[0]->superq;
             EXPECT_EQ(q.eps0, 0.5);
             EXPECT_EQ(q.eps1, 2.0);
             EXPECT_EQ(q.scaleY, 2.0);
             EXPECT_DOUBLE_EQ(q.rotY, 20 * DEG);
         }},
        {"q with a negative exponent makes nothing", "P 0 0 0\nq 0 1 2 3 0.5 -2 1 2 3 10 20 30\n", 0, -1, 0,
         "Negative EPS not allowed line: 2\n", nullptr},
        {"L and l lights", "L 1 0.5 0.25 1 2 3 7 8\nl 0.5 0.5 0.5 4 5 6\n", 1, 1, 0, nullptr,
         [] {
             // L reads a spherical flag, a colour, a place, a fall-off and a radius. l has no flag
             // and no fall-off, which leaves both 0. L made point 0, so l's place 4 5 6 becomes
             // point 1, swapped to (4, 6, 5).
             const LightSourceRec &a = ObjectTable[0]->light, &b = ObjectTable[1]->light;
             EXPECT_EQ(a.spherical, 1);
             EXPECT_EQ(a.color[1], 0.5);
             EXPECT_EQ(a.fallOff, 7.0);
             EXPECT_EQ(a.radius, 8.0);
             EXPECT_EQ(b.spherical, 0);
             EXPECT_EQ(b.fallOff, 0.0);
             EXPECT_EQ(b.center, 1);
             expectPoint(1, 4, 6, 5);
         }},
        {"comments and blank lines are skipped; a hash is unknown",
         "/ comment\n\n   \n//P 1 1 1\nP 1 2 3\n# not a comment\nP 4 5 6\n", 0, -1, 0,
         "Unknown Command! line: 6\n", nullptr},
        {"only the first character selects", "Pxyz 1 2 3\nmore 2\nPoint 1 1 1\n", 1, -1, 0, nullptr,
         [] { expectPoint(1, 2, 2, 2); }},
        {"an error on line 7 keeps lines 1 to 6",
         "P 0 0 0\nP 1 0 0\nP 0 1 0\nT 0 0 1 2\ns 0 5 5 5 1\nP 9 9 9\nt 0 1 2 3\nP 7 7 7\n", 4, 1, 0,
         "Too few args line: 7\n", nullptr},
        {"numbers name the attributes this load made, counting a reused 0",
         std::string("A red") + AttrLine + "A blue" + AttrLine + "s 1 0 0 0 1\ns 0 0 0 0 1\ns 2 0 0 0 1\n", 2, 2, 1,
         nullptr,
         [] {
             // Against the two A lines, number 1 is blue and number 0 is red, the reused attribute
             // 0. Number 2 names no attribute this load made and falls back to 0.
             EXPECT_EQ(ObjectTable[0]->sphere.attribute, 1);
             EXPECT_EQ(ObjectTable[1]->sphere.attribute, 0);
             EXPECT_EQ(ObjectTable[2]->sphere.attribute, 0);
         }},
        {"names are cut to 19 characters, and so are references",
         std::string("A first") + AttrLine + "A other" + AttrLine + "A abcdefghijklmnopqrstuvwxyz" + AttrLine +
             "s abcdefghijklmnopqrstuvwxyz 0 0 0 1\ns other 0 0 0 1\n",
         1, 1, 2, nullptr,
         [] {
             // The 26-letter name is kept as its first 19 letters. The reference with the same
             // long name is cut the same way, so it matches attribute 2, and "other" resolves to
             // 1.
             EXPECT_STREQ(AttributeTable[2]->name, "abcdefghijklmnopqrs");
             EXPECT_EQ(ObjectTable[0]->sphere.attribute, 2);
             EXPECT_EQ(ObjectTable[1]->sphere.attribute, 1);
         }},
        {"a line with too few numbers", "P 1 2\n", -1, -1, 0, "Too few args line: 1\n", nullptr},
        {"a number that overflows is not a number", "P 1 1e999 3\n", -1, -1, 0, "Too few args line: 1\n", nullptr},
        {"hexadecimal and words are not numbers", "P 0x10 1 2\n", -1, -1, 0, "Too few args line: 1\n", nullptr},
    };
    // Each case starts from File New with an emptied box recorder, so the counts and boxes belong
    // to that script alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.script);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        if (c.box) {
            // Exactly one box must appear; the ASSERT stops the case before boxes()[0] is read
            // when none was shown.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].caption, "PROBLEM IN SCRIPT FILE");
            // The box belongs to the main window and is an OK box with the information icon.
            EXPECT_EQ(boxes.boxes()[0].owner, window());
            EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONINFORMATION));
        } else {
            // Cases without an expected box must raise none at all, not even a warning.
            EXPECT_TRUE(boxes.boxes().empty());
        }
        if (c.check)
            c.check();
    }
}

// Into a scene that already holds points, objects and attributes: numbers
// count from this load's points and attributes, names find the scene's.
TEST_F(ScriptFormat, SecondLoadUsesItsOwnPointsAndAttributes)
{
    const std::string script = std::string("A mine") + AttrLine + "P 0 0 0\nP 1 0 0\nP 0 1 0\nT 0 0 1 2\nT mine 2 1 0\n";
    // Loaded twice without File New: the first load reuses attribute 0 for "mine" and the second
    // load adds attribute 1, giving points 0..5 and objects 0..3.
    loadText(script);
    loadText(script);
    ASSERT_EQ(LastPoint, 5);
    ASSERT_EQ(LastObject, 3);
    ASSERT_EQ(LastAttribute, 1);
    // In the second load, "T 0 0 1 2" counts from that load's first point, so pointA is 3 and
    // pointC is 5. Attribute number 0 also means that load's first attribute, which is 1.
    const PolygonRec& second = ObjectTable[2]->polygon;
    EXPECT_EQ(second.pointA, 3);
    EXPECT_EQ(second.pointC, 5);
    EXPECT_EQ(second.attribute, 1);
    // By name: the first attribute called "mine", the scene's own.
    EXPECT_EQ(ObjectTable[3]->polygon.attribute, 0);
    // In "T mine 2 1 0", point 2 of the second load is scene point 5.
    EXPECT_EQ(ObjectTable[3]->polygon.pointA, 5);
    EXPECT_TRUE(boxes.boxes().empty());
}

std::string textureLines(int count, int values, double start)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        for (int v = 0; v < values; ++v) {
            char number[32];
            snprintf(number, sizeof number, "%s%g", v ? " " : "", start + i + v / 8.0);
            s += number;
        }
        s += "\n";
    }
    return s;
}

// The "X" block: the image map, then ten lines per texture table; a short
// line ends the block with its own line number and keeps the slots before.
TEST_F(ScriptFormat, TextureBlock)
{
    // The block is X, then the image-map line (a name and four numbers), then seven groups of ten
    // lines with 6, 7, 6, 5, 4, 2 and 5 values, then a P line that loads after the block. The
    // checks find the groups in Marble, Wood, Snow, Pebble and Fractal, the order tables() lists
    // them in.
    const std::string full = "X\nbrick.iff 1 2 3 4\n" + textureLines(10, 6, 100) + textureLines(10, 7, 200) +
                             textureLines(10, 6, 300) + textureLines(10, 5, 400) + textureLines(10, 4, 500) +
                             textureLines(10, 2, 600) + textureLines(10, 5, 700) + "P 1 2 3\n";
    loadText(full);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_STREQ(ImageMap.name, "brick.iff");
    EXPECT_EQ(ImageMap.edgeZ, 4.0);
    EXPECT_EQ(MarbleTable[0].color[0], 100.0);
    EXPECT_EQ(MarbleTable[9].squeeze, 109.0 + 5 / 8.0);
    // Wood takes seven values, and squeeze is the seventh: 200 + 3 + 6/8.
    EXPECT_EQ(WoodTable[3].squeeze, 203.0 + 6 / 8.0);
    // Snow slot 2, fourth value: 500 + 2 + 3/8 = 502.375.
    EXPECT_EQ(SnowTable[2].threshold, 502.0 + 3 / 8.0);
    // Pebble slot 9, second value: 600 + 9 + 1/8.
    EXPECT_EQ(PebbleTable[9].zoom, 609.125);
    // Fractal slot 9, fifth value: 700 + 9 + 4/8.
    EXPECT_EQ(FractalTable[9].finalAtt, 709.5);
    // The P line after the block is the first point.
    EXPECT_EQ(LastPoint, 0);

    loadText("X\nNUL 0 0 0 0\n" + textureLines(3, 6, 1) + "1 2 3\n" + textureLines(6, 6, 50));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Too few args line: 6\n");
    // An image-map line named NUL leaves the name empty.
    EXPECT_STREQ(ImageMap.name, "");
    EXPECT_EQ(MarbleTable[2].color[0], 3.0);
    EXPECT_EQ(MarbleTable[3].color[0], 103.0);  // the short line changed nothing
    EXPECT_EQ(MarbleTable[4].color[0], 104.0);

    boxes.clear();
    loadText("X\nNUL 0 0 0 0\n" + textureLines(2, 6, 1));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Too few args line: 5\n");
}

// The texture lines after "X" are taken by position, and a box names the
// line where an error stands: whatever ends the lines, each line end is one
// (LF, CR LF, LF CR, a CR alone, CR CR LF as some copies make of it), and
// two of them make an empty line, counted as a line.
TEST_F(ScriptFormat, EveryKindOfLineEndIsOneLine)
{
    const std::string full = "X\nbrick.iff 1 2 3 4\n" + textureLines(10, 6, 100) + textureLines(10, 7, 200) +
                             textureLines(10, 6, 300) + textureLines(10, 5, 400) + textureLines(10, 4, 500) +
                             textureLines(10, 2, 600) + textureLines(10, 5, 700) + "P 1 2 3\n";
    // Line 2 is empty; the short texture line is line 8.
    const std::string wrong = "P 1 2 3\n\nX\nNUL 0 0 0 0\n" + textureLines(3, 6, 1) + "1 2 3\n" + textureLines(6, 6, 50);
    // Turns an LF-ended script into one that uses the given line end, replacing each LF and
    // copying every other character.
    auto ended = [](const std::string& lf, const std::string& end) {
        std::string text;
        for (char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    const struct {
        const char* name;
        const char* end;
    } kinds[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"LF CR", "\n\r"}, {"a CR alone", "\r"}, {"CR CR LF", "\r\r\n"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string end = kind.end;
        fileNew();
        boxes.clear();
        // The full block must load with no box at all; BoxTexts shows what was raised if any was.
        loadText(ended(full, end));
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_STREQ(ImageMap.name, "brick.iff");
        EXPECT_EQ(WoodTable[3].squeeze, 203.0 + 6 / 8.0);
        EXPECT_EQ(FractalTable[9].finalAtt, 709.5);
        EXPECT_EQ(LastPoint, 0);

        fileNew();
        boxes.clear();
        loadText(ended(wrong, end));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Too few args line: 8\n");
        EXPECT_EQ(MarbleTable[2].color[0], 3.0);
    }
}

// Hostile scripts: nothing crashes or hangs, every reference is valid and
// at most one box explains.
TEST_F(ScriptFormat, HostileScripts)
{
    // The long comment and the long words go far past any fixed read buffer a line could be cut
    // at.
    const std::string longComment = "/" + std::string(200000, 'x') + "\n";
    const std::string longWord = std::string(100000, 'w');
    const std::string word30k = std::string(30000, 'w');
    struct Hostile {
        const char* name;
        std::string script;
        int32_t lastPoint, lastObject;
        const char* box;
    } cases[] = {
        {"a comment line of 200,000 characters is one line", longComment + "P 1 2 3\nZ\n", 0, -1,
         "Unknown Command! line: 3\n"},
        {"a long line is not read on as the next line", "P 1 2 3 " + std::string(70000, '9') + " 9\nP 4 5 6\n", 1, -1,
         nullptr},
        {"an endless command word", longWord + "\nP 1 2 3\n", -1, -1, "Unknown Command! line: 1\n"},
        {"endless attribute and name words",
         "A " + word30k + " 1 0 0 0 0 0 0 0 0 0 0 0 0\ns " + word30k + " 0 0 0 1\n", 0, 0, nullptr},
        {"an endless number", "P " + std::string(100000, '1') + " 2 3\n", -1, -1, "Too few args line: 1\n"},
        {"numbers beyond 32 bits", "P 0 0 0\nT 0 99999999999999999999 0 0\n", 0, -1, "Point out of range line: 2"},
        {"a cut last line", "P 1 2 3\nP 4 5", 0, -1, "Too few args line: 2\n"},
        {"NUL bytes and control characters", std::string("P 1\0 2 3\n\x01\x02\n", 12), 0, -1,
         "Unknown Command! line: 2\n"},
        {"carriage returns", "P 1 2 3\r\nP 4 5 6\r\n", 1, -1, nullptr},
        {"a texture block cut after its header", "X\nNUL 1 1 1 1\n", -1, -1, "Too few args line: 3\n"},
        {"a texture block without its header", "P 1 2 3\nX", 0, -1, "Too few args line: 3\n"},
    };
    // The cases load into fresh scenes, so the counts reflect each script alone.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.script);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        if (c.box) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
        }
    }
}

// A record the program refuses ends the script with one box naming the line;
// what was made stays and nothing refers to the refused record.
TEST_F(ScriptFormat, RefusedRecordsEndTheScript)
{
    const std::string script =
        std::string("A one") + AttrLine + "A two" + AttrLine + "A three" + AttrLine + "P 0 0 0\nP 1 0 0\nP 0 1 0\n"
        "T 0 0 1 2\nT 0 0 1 2\ns 0 1 1 1 1\n";
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, 2, "Unable to Allocate memory line: 6\n"},
        {{100, 2 + 1, 100}, 2, 0, 2, "Unable to Allocate memory line: 8\n"},
        {{100, 100, 2}, -1, -1, 1, "Unable to Allocate memory line: 3\n"},
        {{3 + 3, 100, 100}, 2, 1, 2, "Unable to Allocate memory line: 9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Each case restarts under its own limits before loading, so refusals from one case cannot
        // carry into the next.
        Restart(c.limits);
        boxes.clear();
        loadText(script);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
    }
}

// A scene with every kind a script holds, whose primitives' points follow
// the plain points in the order of their objects, and a wave source, which
// a script cannot hold.
void buildScene(HWND window)
{
    // Attribute 0 is renamed, and two attributes are added with values derived from their index a
    // (1 or 2). Diffuse, ambience and transparency are multiples of powers of two that float holds
    // exactly, which is why the read-back test compares them without single().
    AttributeRec* base = AttributeTable[0];
    snprintf(base->name, sizeof base->name, "%s", "Base");
    base->diffuse[1] = 0.5;
    for (const char* name : {"Chrome", "Glass pane"}) {
        const int16_t a = NewAttribute();
        AttributeRec* attribute = AttributeTable[a];
        snprintf(attribute->name, sizeof attribute->name, "%s", name);
        for (int k = 0; k < 3; ++k) {
            attribute->diffuse[k] = 0.125 * (a + k);
            attribute->ambience[k] = 0.25 * k;
            attribute->transparency[k] = 0.0625 * a;
        }
        attribute->fuzz = 0.1 * a;
        attribute->mirror = 0.5;
        attribute->refraction = 1.33;
        attribute->texture = int16_t(10 * a + 3);
    }
    // Appends a point and sets its coordinates, returning its index so a primitive can use it as a
    // centre or corner.
    auto point = [window](double x, double y, double z) {
        const int32_t i = NewPoint(window);
        PointTable[i]->x = x, PointTable[i]->y = y, PointTable[i]->z = z;
        return i;
    };
    // Creates an object and sets its kind in the header before returning it.
    auto make = [](int16_t kind) {
        ObjectRec* object = ObjectTable[NewObject(kind)];
        object->header.kind = kind;
        return object;
    };
    // Points 0..2 are plain points used only by the triangles. Those that follow are made in
    // object order: sphere 3, ring 4, superquadric 5, parallelogram 6..8, lights 9 and 10. The
    // reader rebuilds primitives' points in that same order.
    point(0, 0, 0), point(1.5, -2, 0.1), point(0, 1, 1e6);
    PolygonRec& t = make(OBJ_POLYGON)->polygon;
    t.attribute = 2, t.pointA = 0, t.pointB = 1, t.pointC = 2;
    PolygonRec& u = make(OBJ_POLYGON)->polygon;
    u.attribute = 1, u.pointA = 2, u.pointB = 1, u.pointC = 0;
    SphereRec& s = make(OBJ_SPHERE)->sphere;
    s.attribute = 1, s.center = point(5, 6, 7), s.radius = 2.5;
    AnnulusRec& a = make(OBJ_ANNULUS)->annulus;
    a.attribute = 0, a.center = point(-1, -2, -3), a.radius1 = 1, a.radius2 = 3;
    a.rotX = 0.1, a.rotY = 0.2, a.rotZ = -0.3;
    SuperQuadricRec& q = make(OBJ_SUPERQUADRIC)->superq;
    q.attribute = 2, q.center = point(8, 8, 8), q.eps0 = 0.5, q.eps1 = 1.5;
    q.rotX = -0.1, q.rotY = -0.2, q.rotZ = -0.3, q.scaleX = 1, q.scaleY = 2, q.scaleZ = 3;
    ParallelogramRec& g = make(OBJ_PARALLELOGRAM)->parallelogram;
    g.attribute = 1, g.pointA = point(0, 0, 4), g.pointB = point(1, 0, 4), g.pointC = point(0, 1, 4);
    LightSourceRec& l = make(OBJ_LIGHTSOURCE)->light;
    l.center = point(10, 20, 30), l.spherical = 1, l.color[0] = 1, l.color[1] = 0.75, l.color[2] = 0.5;
    l.fallOff = 0.25, l.radius = 9;
    LightSourceRec& d = make(OBJ_LIGHTSOURCE)->light;
    d.center = point(-10, 20, 30), d.color[0] = d.color[1] = d.color[2] = 0.5;

    // The target and camera are set in both GlobalSettings and the PT_TARGET/PT_CAMERA points, and
    // the test later checks fromZ -100 in both.
    GlobalSettings->atX = 1, GlobalSettings->atY = 2, GlobalSettings->atZ = 3;
    GlobalSettings->fromX = 4, GlobalSettings->fromY = 5, GlobalSettings->fromZ = -100;
    PointTable[PT_TARGET]->x = 1, PointTable[PT_TARGET]->y = 2, PointTable[PT_TARGET]->z = 3;
    PointTable[PT_CAMERA]->x = 4, PointTable[PT_CAMERA]->y = 5, PointTable[PT_CAMERA]->z = -100;
    // The image-map name contains a backslash, which read back must keep.
    snprintf(ImageMap.name, sizeof ImageMap.name, "%s", "tiles\\brick.iff");
    ImageMap.sizeX = 1, ImageMap.sizeZ = 2, ImageMap.edgeX = 3, ImageMap.edgeZ = 0.1;
    qntest::FillTextureTables(0.1);
}

// Rounds through float, the precision the script holds numbers in. For example, 0.1 comes back as
// float 0.1 widened to double, while 1.5 or -2 are unchanged.
double single(double v) { return double(float(v)); }

// Returns the seven texture tables as raw bytes, so a single comparison checks every slot of every
// table exactly.
std::string tables()
{
    return std::string(reinterpret_cast<const char*>(MarbleTable), sizeof(MarbleRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(WoodTable), sizeof(WoodRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(CheckeredTable), sizeof(CheckeredRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(SmoothBlendTable), sizeof(SmoothBlendRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(SnowTable), sizeof(SnowRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(PebbleTable), sizeof(PebbleRec) * TEXTURE_SLOTS) +
           std::string(reinterpret_cast<const char*>(FractalTable), sizeof(FractalRec) * TEXTURE_SLOTS);
}

// What the writer puts out comes back through the reader after File New:
// the same points at the same indices, the same objects with the same
// references and attributes, the camera, the attributes and the texture
// slots; numbers in single precision where the script holds them so, and
// the textures exactly. Saving the loaded scene again gives the same file.
TEST_F(ScriptFormat, WrittenSceneReadsBackTheSame)
{
    buildScene(window());
    // The scene is snapshotted before saving, because File New clears it before the read.
    std::vector<PointRec> points;
    for (int32_t i = 0; i <= LastPoint; ++i)
        points.push_back(*PointTable[i]);
    std::vector<std::string> objects;
    // Each object is copied for as many bytes as ObjectKindSize gives for its kind.
    for (int32_t i = 0; i <= LastObject; ++i)
        objects.emplace_back(reinterpret_cast<const char*>(ObjectTable[i]), ObjectKindSize[ObjectTable[i]->header.kind]);
    std::vector<AttributeRec> attributes;
    for (int16_t i = 0; i <= LastAttribute; ++i)
        attributes.push_back(*AttributeTable[i]);
    const std::string textures = tables();
    const ImageMapRec image = ImageMap;
    save(path("scene.scr"));
    ASSERT_TRUE(boxes.boxes().empty());

    fileNew();
    load(path("scene.scr"));
    // The streamed text is only evaluated when the assertion fails, and then boxes()[0] exists.
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    ASSERT_EQ(LastPoint + 1, int32_t(points.size()));
    for (int32_t i = 0; i <= LastPoint; ++i)
        expectPoint(i, single(points[i].x), single(points[i].y), single(points[i].z));
    ASSERT_EQ(LastObject + 1, int32_t(objects.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        SCOPED_TRACE(i);
        const ObjectRec& before = *reinterpret_cast<const ObjectRec*>(objects[i].data());
        const ObjectRec& after = *ObjectTable[i];
        ASSERT_EQ(after.header.kind, before.header.kind);
        // This must succeed before the object's point references are compared.
        ASSERT_TRUE(LoadObjectPointRefs(i));
        switch (before.header.kind) {
        case OBJ_POLYGON:
        case OBJ_PARALLELOGRAM:
            EXPECT_EQ(after.polygon.attribute, before.polygon.attribute);
            EXPECT_EQ(after.polygon.pointA, before.polygon.pointA);
            EXPECT_EQ(after.polygon.pointB, before.polygon.pointB);
            EXPECT_EQ(after.polygon.pointC, before.polygon.pointC);
            break;
        case OBJ_SPHERE:
            EXPECT_EQ(after.sphere.attribute, before.sphere.attribute);
            EXPECT_EQ(after.sphere.center, before.sphere.center);
            // A radius of 2.5 is exact in float, so it is compared without rounding.
            EXPECT_EQ(after.sphere.radius, before.sphere.radius);
            break;
        case OBJ_ANNULUS:
            EXPECT_EQ(after.annulus.center, before.annulus.center);
            EXPECT_EQ(after.annulus.radius2, before.annulus.radius2);
            // Rotations pass through the file and back, so they are compared within 1e-7 rather
            // than exactly.
            EXPECT_NEAR(after.annulus.rotX, before.annulus.rotX, 1e-7);
            EXPECT_NEAR(after.annulus.rotZ, before.annulus.rotZ, 1e-7);
            break;
        case OBJ_SUPERQUADRIC:
            EXPECT_EQ(after.superq.attribute, before.superq.attribute);
            EXPECT_EQ(after.superq.eps1, before.superq.eps1);
            EXPECT_EQ(after.superq.scaleZ, before.superq.scaleZ);
            EXPECT_NEAR(after.superq.rotY, before.superq.rotY, 1e-7);
            break;
        case OBJ_LIGHTSOURCE:
            EXPECT_EQ(after.light.center, before.light.center);
            EXPECT_EQ(after.light.spherical, before.light.spherical);
            EXPECT_EQ(after.light.color[1], before.light.color[1]);
            EXPECT_EQ(after.light.fallOff, before.light.fallOff);
            EXPECT_EQ(after.light.radius, before.light.radius);
            break;
        }
    }
    ASSERT_EQ(LastAttribute + 1, int16_t(attributes.size()));
    for (int16_t i = 0; i <= LastAttribute; ++i) {
        const AttributeRec &a = *AttributeTable[i], &b = attributes[i];
        // Attribute 2, "Glass pane", is expected back as "Glass_pane", with the space written as
        // an underscore.
        EXPECT_STREQ(a.name, i == 2 ? "Glass_pane" : b.name);
        EXPECT_EQ(a.texture, b.texture);
        EXPECT_EQ(a.fuzz, single(b.fuzz));
        EXPECT_EQ(a.refraction, single(b.refraction));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a.diffuse[k], b.diffuse[k]);
            EXPECT_EQ(a.ambience[k], b.ambience[k]);
            EXPECT_EQ(a.transparency[k], b.transparency[k]);
        }
    }
    // Target and camera values come from the file, not from the scene cleared by File New.
    EXPECT_EQ(GlobalSettings->fromZ, -100.0);
    EXPECT_EQ(GlobalSettings->atY, 2.0);
    expectPoint(PT_CAMERA, 4, 5, -100);
    EXPECT_STREQ(ImageMap.name, image.name);
    EXPECT_EQ(ImageMap.sizeX, image.sizeX);
    EXPECT_EQ(ImageMap.sizeZ, image.sizeZ);
    EXPECT_EQ(ImageMap.edgeX, image.edgeX);
    EXPECT_EQ(ImageMap.edgeZ, image.edgeZ);
    // The textures must come back bit for bit, unlike the rounded scene numbers.
    EXPECT_TRUE(tables() == textures);

    // The loaded scene saved again must give a byte-identical file.
    save(path("again.scr"));
    EXPECT_EQ(qntest::ReadWholeFile(path("again.scr")), qntest::ReadWholeFile(path("scene.scr")));
}

// Points that primitives share with other objects are written once as
// points and the primitives make their own; a wave source and a
// superquadric the reader would refuse are left out but their points stay;
// nothing written fails to read.
TEST_F(ScriptFormat, SharedPointsAndWaveSourcesStillReadBack)
{
    // Three points at x = 0, 1, 2.
    for (int i = 0; i < 3; ++i) {
        const int32_t p = NewPoint(window());
        PointTable[p]->x = i;
    }
    auto make = [](int16_t kind) {
        ObjectRec* object = ObjectTable[NewObject(kind)];
        object->header.kind = kind;
        return object;
    };
    // The triangle uses points 0..2; the sphere's centre shares point 1, the wave source's centre
    // is point 2 and the superquadric's centre is point 0.
    PolygonRec& t = make(OBJ_POLYGON)->polygon;
    t.pointA = 0, t.pointB = 1, t.pointC = 2;
    SphereRec& s = make(OBJ_SPHERE)->sphere;
    s.center = 1, s.radius = 1;
    make(OBJ_WAVESOURCE)->wave.center = 2;
    SuperQuadricRec& q = make(OBJ_SUPERQUADRIC)->superq;
    q.center = 0, q.eps0 = -1;  // the reader would refuse it
    // One warning counts the two records that get no line.
    save(path("shared.scr"));
    // The wave source and the superquadric have no line.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(2).c_str()}});
    boxes.clear();

    fileNew();
    load(path("shared.scr"));
    EXPECT_TRUE(boxes.boxes().empty());
    // Read back, points 0..2 come from P lines, and the sphere makes its own point 3, a copy of
    // point 1. Only the triangle and the sphere remain as objects.
    ASSERT_EQ(LastPoint, 3);
    ASSERT_EQ(LastObject, 1);
    EXPECT_EQ(ObjectTable[1]->sphere.center, 3);
    expectPoint(3, 1, 0, 0);
    // Point 2, the wave source's centre, stays a plain point because the triangle still uses it.
    expectPoint(2, 2, 0, 0);
}

// Returns the warning text expected when count records were left out for values that are not
// finite.
std::string leftOutBox(int count)
{
    return qntest::NotFiniteText(count);
}

struct NotFiniteCase {
    const char* name;
    std::string script;  // after "m 1e20"
    int32_t lastPoint, lastObject;
    // Counts records, so a command making several records adds all of them: a sphere counts its
    // point and its object as 2, and a wall counts four points and two triangles as 6.
    int leftOut;
    std::function<void()> check;
};

// The scale multiplies in single precision, where 1e19 times 1e20 is no
// longer a number: each command whose records would hold such a value makes
// none of them (the view keeps its camera), its points keep their numbers
// for later faces, the rest loads, and one box counts what was left out.
TEST_F(ScriptFormat, ScaledValuesThatAreNotFiniteAreLeftOut)
{
    // After m 1e20, any value of 1e19 becomes 1e39, beyond float's range. In the first case,
    // script point 0 is left out, so the other three P lines become scene points 0..2. "T 0 0 1 2"
    // names the missing point and is left out too, which makes 2 records. "T 0 1 2 3" becomes 0,
    // 1, 2.
    const NotFiniteCase cases[] = {
        {"a point, and the faces on it", "P 1e19 0 0\nP 1 0 0\nP 0 1 0\nP 0 0 1\nT 0 0 1 2\nT 0 1 2 3\n", 2, 0, 2,
         [] {
             // 1 times 1e20 in single precision is 1e20f, which differs from the double 1e20.
             expectPoint(0, 1e20f, 0, 0);
             EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0);
             EXPECT_EQ(ObjectTable[0]->polygon.pointC, 2);
         }},
        {"a sphere's radius", "s 0 1 2 3 1e19\ns 0 1 2 3 4\n", 0, 0, 2,
         [] { EXPECT_EQ(ObjectTable[0]->sphere.radius, double(4 * 1e20f)); }},
        {"a wall's corner", "S 0 0 0 0 1e19 1 1\nS 0 0 0 0 1 1 1\n", 3, 1, 6, [] {}},
        {"a triangle's corner", "t 0 0 0 0 1 0 0 0 1e19 0\nP 1 1 1\nT 0 0 1 3\nT 0 3 3 3\n", 0, 0, 5,
         [] { EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0); }},
        {"a parallelogram's corner", "p 0 -1e19 0 0 1 0 0 0 1 0\n", -1, -1, 4, [] {}},
        {"a ring's centre", "r 0 0 0 1e19 1 2 0 0 0\n", -1, -1, 2, [] {}},
        {"a superquadric's centre", "q 0 0 1e19 0 1 1 1 1 1 0 0 0\n", -1, -1, 2, [] {}},
        {"a spherical light's place", "L 1 1 1 1e19 0 0 1 1\n", -1, -1, 2, [] {}},
        {"a directional light's place", "l 1 1 1 0 0 -1e19\nl 1 1 1 0 0 1\n", 0, 0, 2,
         [] { EXPECT_EQ(ObjectTable[0]->header.kind, OBJ_LIGHTSOURCE); }},
        {"the target and the camera", "V 1e19 0 0\nv 0 1e19 0\n", -1, -1, 2,
         [] {
             expectPoint(PT_TARGET, 7, 8, 9);
             expectPoint(PT_CAMERA, 10, 11, 12);
         }},
    };
    for (const NotFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // The target and camera are set before loading, so the V/v case can show that left-out
        // view lines keep them.
        PointTable[PT_TARGET]->x = 7, PointTable[PT_TARGET]->y = 8, PointTable[PT_TARGET]->z = 9;
        PointTable[PT_CAMERA]->x = 10, PointTable[PT_CAMERA]->y = 11, PointTable[PT_CAMERA]->z = 12;
        // Every script is scaled by 1e20, so each 1e19 in the case overflows float.
        loadText("m 1e20\n" + c.script);
        EXPECT_EQ(LastPoint, c.lastPoint);
        ASSERT_EQ(LastObject, c.lastObject);
        qntest::ExpectBoxes(boxes, {{"Warning", leftOutBox(c.leftOut).c_str()}});
        c.check();
    }
}

struct UnwritableCase {
    const char* name;
    std::function<void()> spoil;  // puts one value a script cannot carry into the scene
    // Judging by the cases, the counts run in this order: objects, points, attributes, texture
    // slots together with the image map, then the view. For example, the NaN in point 3 leaves out
    // the triangles and the light that use it, giving {3, 1}.
    qntest::LeftOutCounts leftOut;
    int32_t lastPoint, lastObject;  // once the file is read back
    int16_t lastAttribute;
    // A value of the record left out that must come back 0, where that
    // record has its place in the file all the same.
    std::function<double()> cleared = nullptr;
};

// Every number of a script is single precision. A scene of two attributes,
// four points, a triangle and a sphere on each attribute, a ring and a light,
// with one value that single precision cannot hold: the record holding it
// and everything using it are left out of the file, one box counts them,
// nothing is written as 0, "inf" or "nan", and the rest reads back.
TEST_F(ScriptFormat, ValuesBeyondSinglePrecisionAreLeftOutOfTheFile)
{
    // Objects are 0 triangle, 1 sphere, 2 triangle, 3 ring, 4 light. With nothing spoilt, the four
    // placed points go on P lines and the sphere, ring and light add three more, so lastPoint is
    // 6.
    const UnwritableCase cases[] = {
        // Points shared by several objects go on P lines; the sphere, the
        // ring and the light make their own points.
        {"nothing", [] {}, {}, 6, 4, 1},
        {"a point beyond single precision", [] { PointTable[1]->y = 1e39; }, {1, 1}, 5, 3, 1},
        {"a point that is not a number", [] { PointTable[3]->z = NAN; }, {3, 1}, 2, 1, 1},
        {"a sphere's radius", [] { ObjectTable[1]->sphere.radius = -1e39; }, {1}, 5, 3, 1},
        {"a ring's turn in degrees", [] { ObjectTable[3]->annulus.rotY = 1e38; }, {1}, 5, 3, 1},
        {"a light's colour", [] { ObjectTable[4]->light.color[1] = INFINITY; }, {1}, 5, 3, 1},
        {"an attribute's value, with the objects on it", [] { AttributeTable[0]->mirror = 1e300; }, {2, 0, 1}, 5, 2,
         0},
        {"the target", [] { GlobalSettings->atZ = NAN; }, {0, 0, 0, 0, 1}, 6, 4, 1},
        // The texture slots stand in their order: the slot goes out empty.
        {"a marble slot", [] { MarbleTable[3].xScale = 2, MarbleTable[3].turbulence = NAN; }, {0, 0, 0, 1}, 6, 4, 1,
         [] { return MarbleTable[3].xScale; }},
        {"a fractal slot and a snow slot",
         [] { FractalTable[9].scaleY = -INFINITY, SnowTable[0].factor = NAN; }, {0, 0, 0, 2}, 6, 4, 1},
        {"the image map's size", [] { ImageMap.sizeX = 3, ImageMap.edgeX = INFINITY; }, {0, 0, 0, 1}, 6, 4, 1,
         [] { return ImageMap.sizeX; }},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // Both diffuse values are exact in float, so only the spoilt value differs from what a
        // script can carry.
        AttributeTable[0]->diffuse[0] = 0.5;
        AttributeTable[NewAttribute()]->diffuse[0] = 0.25;
        // Every placed coordinate is kept, so the final loop can require each read-back point to
        // equal one of them.
        std::vector<std::array<double, 3>> placed;
        for (int i = 1; i <= 4; ++i) {
            PointRec* p = PointTable[NewPoint(window())];
            p->x = i, p->y = 2 * i, p->z = 3 * i;
            placed.push_back({double(i), 2.0 * i, 3.0 * i});
        }
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.attribute = 0, t.pointA = 0, t.pointB = 1, t.pointC = 3;
        SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
        s.attribute = 1, s.center = 2, s.radius = 5;
        PolygonRec& u = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        u.attribute = 1, u.pointA = 3, u.pointB = 2, u.pointC = 0;
        AnnulusRec& r = ObjectTable[NewObject(OBJ_ANNULUS)]->annulus;
        r.attribute = 0, r.center = 0, r.radius1 = 1, r.radius2 = 2;
        LightSourceRec& l = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
        l.center = 3, l.color[0] = l.color[1] = l.color[2] = 1;
        // Exactly one value goes out of range before the save.
        c.spoil();
        save(path("spoilt.scr"));
        // With nothing left out, the save must raise no box at all.
        if (c.leftOut.total() == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        } else {
            const std::string text = qntest::UnwritableText(c.leftOut);
            qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        }
        const std::string text = qntest::ReadWholeFile(path("spoilt.scr"));
        // No spelling of infinity or NaN, in either case, may reach the file.
        for (const char* never : {"inf", "nan", "INF", "NAN"})
            EXPECT_EQ(text.find(never), std::string::npos) << never << " in\n" << text;

        fileNew();
        boxes.clear();
        load(path("spoilt.scr"));
        // The file must read back with no box, because whatever the reader would refuse was left
        // out at the writing.
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(LastPoint, c.lastPoint) << text;
        EXPECT_EQ(LastObject, c.lastObject) << text;
        EXPECT_EQ(LastAttribute, c.lastAttribute) << text;
        // A texture slot or image map keeps its place in the file but is written empty; for
        // example, MarbleTable[3].xScale set to 2 comes back 0.
        if (c.cleared) {
            EXPECT_EQ(c.cleared(), 0.0);
        }
        // No point moved.
        for (const auto& p : qntest::ScenePoints())
            EXPECT_NE(std::find(placed.begin(), placed.end(), p), placed.end())
                << "a point moved to " << p[0] << " " << p[1] << " " << p[2];
    }
}

}  // namespace
