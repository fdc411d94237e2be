// TART scenes through the real QNTART library: the reader through its export
// (the program binds only Init and Save), driven on the real main window;
// the writer against golden files.
#include <math.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

// Radians per degree. The superquadric case compares its rotations to multiples of this with
// EXPECT_EQ, so the value has to match the reader's conversion exactly rather than approximately.
constexpr double DEG = 0.01745329277777778;
// A quarter turn in radians, expected in the annulus cases. Those are compared with EXPECT_NEAR at
// 1e-6, so its last digits do not matter there.
constexpr double QUARTER = 1.57079635;

// Runs the shared format tests against LIB_QNTART with "inp" files. It adds a reader hook and two
// checks that every test below uses after a load.
class TartFormat : public qntest::FormatTest {
protected:
    TartFormat() : FormatTest(LIB_QNTART, "inp") {}
    // The program binds no reader of this library, so the test finds it.
    void loadWithLibrary(const std::string& file) override
    {
        // The export is looked up in the already loaded QNTART module by name and cast to the
        // plugin file-procedure type. The intermediate void* step turns the returned procedure
        // pointer into a plain pointer first.
        auto loadTart = reinterpret_cast<PluginFileProc>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QNTART"), "_LoadTART")));
        // ASSERT_NE returns from this method when the export is missing, so the calls below never
        // run on a null pointer.
        ASSERT_NE(loadTart, nullptr);
        // The library's Init gets the host block before every read. The reader then works on the
        // host's point, object and attribute tables, which is what the checks inspect.
        PluginTable[LIB_QNTART].init(HostBlock);
        loadTart(window(), file.c_str());
    }
    // Compares one point exactly. The index is asserted to lie in PT_CURSOR..LastPoint first, so a
    // bad reference from the reader fails the test instead of reading past PointTable.
    static void expectPoint(int32_t index, double x, double y, double z)
    {
        ASSERT_TRUE(index >= PT_CURSOR && index <= LastPoint) << index;
        EXPECT_EQ(PointTable[index]->x, x);
        EXPECT_EQ(PointTable[index]->y, y);
        EXPECT_EQ(PointTable[index]->z, z);
    }
    // Every object refers to points and an attribute that exist, and the
    // load left its points and objects inactive.
    static void expectSound(int32_t pointBase)
    {
        // Covers the tables' cross-references. The two loops below then require each loaded
        // object, and each point from pointBase up, to be left inactive.
        qntest::ExpectReferencesValid();
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_EQ(ObjectTable[i]->header.active, 0) << i;
        // The loop starts at pointBase so that a test which made active points before the load
        // passes its first new index and skips them.
        for (int32_t i = pointBase; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 0);
    }
};

// One reader scenario: a trace name, the text to load, and a check run on the tables afterwards.
struct ReadCase {
    const char* name;
    std::string text;
    std::function<void()> check;
};

// Commands one by one and their edge cases, each into a fresh scene.
TEST_F(TartFormat, ReadsEachCommand)
{
    std::string elevenMarbles;
    for (int i = 1; i <= 11; ++i)
        elevenMarbles += "m " + std::to_string(i) + " 0.5 0.25 7 8 " + std::to_string(i * 10) + "\n";
    const ReadCase cases[] = {
        {"triangles sharing corners share points",
         "t 0  0 0 0  1 0 0  0 1 0\nt 0  1 0 0  -1 1 0  0 0 5\n",
         [] {
             // A triangle is a corner plus two edge vectors, and z is negated. The second line has
             // corner (1,0,0), which is point 1. The corner plus (-1,1,0) gives (0,1,0), which is
             // point 2. The corner plus (0,0,5) gives a new point 3 at (1,0,-5).
             ASSERT_EQ(LastPoint, 3);
             ASSERT_EQ(LastObject, 1);
             const PolygonRec& second = ObjectTable[1]->polygon;
             EXPECT_EQ(second.kind, OBJ_POLYGON);
             EXPECT_EQ(second.pointA, 1);
             EXPECT_EQ(second.pointB, 2);
             EXPECT_EQ(second.pointC, 3);
             expectPoint(3, 1, 0, -5);
         }},
        {"parallelogram and sphere",
         "q 0 1 2 3 1 0 0 0 1 0 s 0 1 2 3 4.5",
         [] {
             // The parallelogram's B and C are A=(1,2,-3) plus (1,0,0) and plus (0,1,0). The
             // sphere's centre is the same (1,2,-3), so it reuses point A instead of adding one.
             ASSERT_EQ(LastObject, 1);
             EXPECT_EQ(ObjectTable[0]->parallelogram.kind, OBJ_PARALLELOGRAM);
             expectPoint(ObjectTable[0]->parallelogram.pointB, 2, 2, -3);
             expectPoint(ObjectTable[0]->parallelogram.pointC, 1, 3, -3);
             EXPECT_EQ(ObjectTable[1]->sphere.kind, OBJ_SPHERE);
             EXPECT_EQ(ObjectTable[1]->sphere.center, ObjectTable[0]->parallelogram.pointA);
             EXPECT_EQ(ObjectTable[1]->sphere.radius, 4.5);
         }},
        {"equal attributes are made once, blue first",
         "T 13 0.1 0.2 0.3 1 2 3 4 5 6 7 8 9\nT 13 0.1 0.2 0.3 1 2 3 4 5 6 7 8 9\nT 14 0.1 0.2 0.3 1 2 3 4 5 6 7 8 9\n",
         [] {
             // Attribute 0 already exists, so the first T makes attribute 1. Its duplicate makes
             // nothing, and the texture-14 line makes attribute 2, which becomes current. Each
             // colour triple is stored reversed: the file's 1 2 3 becomes {3, 2, 1}.
             ASSERT_EQ(LastAttribute, 2);
             const AttributeRec& a = *AttributeTable[1];
             EXPECT_EQ(a.texture, 13);
             EXPECT_EQ(a.fuzz, 0.1);
             EXPECT_EQ(a.mirror, 0.2);
             EXPECT_EQ(a.refraction, 0.3);
             const double transparency[3] = {3, 2, 1}, ambience[3] = {6, 5, 4}, diffuse[3] = {9, 8, 7};
             for (int k = 0; k < 3; ++k) {
                 EXPECT_EQ(a.transparency[k], transparency[k]);
                 EXPECT_EQ(a.ambience[k], ambience[k]);
                 EXPECT_EQ(a.diffuse[k], diffuse[k]);
             }
             EXPECT_EQ(AttributeTable[2]->texture, 14);
             EXPECT_EQ(CurrentAttribute, 2);
         }},
        {"attribute numbers outside the attributes give 0",
         "T 3 0 0 0 0 0 0 0 0 0 1 1 1\ns 1 0 0 0 1\ns 2 0 0 0 1\ns -1 0 0 0 1\ns 65537 0 0 0 1\ns 1000000000 0 0 0 1\n",
         [] {
             // Only attribute 1 exists, so 2 and -1 fall outside and give 0. The number 65537 is
             // cut to 16 bits, giving 1. The cut-down 1000000000 also falls outside the table.
             ASSERT_EQ(LastObject, 4);
             const int16_t expected[5] = {1, 0, 0, 1, 0};  // 65537 is 1 in 16 bits
             for (int i = 0; i < 5; ++i)
                 EXPECT_EQ(ObjectTable[i]->sphere.attribute, expected[i]) << i;
         }},
        {"eleven marbles: slots 0 to 9, then slot 0 again", elevenMarbles,
         [] {
             // After the wrap the slot counter is back at 0. WoodSlot stays -1 because no wood
             // line was read, even though the loop below preset it to 5.
             EXPECT_EQ(MarbleSlot, 0);
             EXPECT_EQ(MarbleTable[0].color[2], 11);
             EXPECT_EQ(MarbleTable[0].squeeze, 110);
             EXPECT_EQ(MarbleTable[1].color[2], 2);
             EXPECT_EQ(MarbleTable[1].color[1], 0.5);
             EXPECT_EQ(MarbleTable[1].color[0], 0.25);
             EXPECT_EQ(MarbleTable[1].xScale, 7);
             EXPECT_EQ(MarbleTable[1].turbulence, 8);
             EXPECT_EQ(MarbleTable[9].squeeze, 100);
             EXPECT_EQ(WoodSlot, -1);
         }},
        {"every other texture table",
         "d 1 2 3 4 5 6 7 k 1 2 3 4 5 6 97 98 99 g 1 2 3 4 5 n 1 2 3 4 f 1 2 3 4 5",
         [] {
             // Each texture kind fills slot 0 with its first three numbers reversed. The checkered
             // line's three extra numbers make no object, and the unread kinds stay at slot -1.
             EXPECT_EQ(WoodSlot, 0);
             EXPECT_EQ(WoodTable[0].color[0], 3);
             EXPECT_EQ(WoodTable[0].thickness, 4);
             EXPECT_EQ(WoodTable[0].squeeze, 7);
             EXPECT_EQ(CheckeredSlot, 0);
             EXPECT_EQ(CheckeredTable[0].color[2], 1);
             EXPECT_EQ(CheckeredTable[0].sizeZ, 6);
             EXPECT_EQ(SmoothBlendSlot, 0);
             EXPECT_EQ(SmoothBlendTable[0].range, 5);
             EXPECT_EQ(SnowSlot, 0);
             EXPECT_EQ(SnowTable[0].threshold, 4);
             EXPECT_EQ(FractalSlot, 0);
             EXPECT_EQ(FractalTable[0].finalAtt, 5);
             EXPECT_EQ(PebbleSlot, -1);
             EXPECT_EQ(MarbleSlot, -1);
             EXPECT_EQ(LastObject, -1);  // the dropped checkered numbers start nothing
         }},
        {"a number with an exponent: the e starts the camera",
         "A 1e2 3 4 5 6 7 8\ns 0 0 0 0 1\n",
         [] {
             // "1e2" is read only as far as "1". The "e" then starts the camera command with 2 3 4
             // 5 6 7, so the anti-alias threshold, having no number of its own, reads 0.
             EXPECT_EQ(GlobalSettings->antiAliasCount, 1);
             EXPECT_EQ(GlobalSettings->antiAliasThreshold, 0);
             expectPoint(PT_CAMERA, 2, 3, -4);
             expectPoint(PT_TARGET, 5, 6, -7);
             EXPECT_EQ(GlobalSettings->fromX, 2);
             EXPECT_EQ(GlobalSettings->fromZ, -4);
             EXPECT_EQ(GlobalSettings->atY, 6);
             EXPECT_EQ(GlobalSettings->atZ, -7);
             ASSERT_EQ(LastObject, 0);  // the 8 went with the rest of the line
             EXPECT_EQ(ObjectTable[0]->sphere.radius, 1);
         }},
        {"global settings, colours blue first",
         "& 1 2 3 4 5 6 A 7 8 F 9 10 N 11 b 12 13 14 H 15 16 17 M 18 19 20 a 21",
         [] {
             // The 21 settings are listed in the order their values 1 to 21 appear in the text.
             // The b, H and M triples are stored blue first.
             const GlobalRec& g = *GlobalSettings;
             const double got[] = {g.imageFrom, g.imageTo, g.rows, g.columns, g.mode, g.bpp,
                                   g.antiAliasCount, g.antiAliasThreshold, g.focusAperture, g.focusDistance,
                                   g.focusRefraction, g.backgroundB, g.backgroundG, g.backgroundR,
                                   g.hazeB, g.hazeG, g.hazeR, g.diffuseB, g.diffuseG, g.diffuseR, g.reserved28};
             for (int i = 0; i < 21; ++i)
                 EXPECT_EQ(got[i], i + 1) << i;
         }},
        {"lights: l has fall-off 5 and radius 6",
         "l 0.1 0.2 0.3 1 2 3\nL 1 1 0 4 5 6 7 8\n",
         [] {
             ASSERT_EQ(LastObject, 1);
             // The "l" light has no fall-off or radius in its line, so it gets 5 and 6. Its colour
             // is stored reversed, giving color[0]=0.3 and color[2]=0.1. The "L" line carries a
             // spherical light with its own fall-off and radius.
             const LightSourceRec& l = ObjectTable[0]->light;
             EXPECT_EQ(l.kind, OBJ_LIGHTSOURCE);
             EXPECT_EQ(l.spherical, 0);
             EXPECT_EQ(l.color[0], 0.3);
             EXPECT_EQ(l.color[2], 0.1);
             EXPECT_EQ(l.fallOff, 5.0);
             EXPECT_EQ(l.radius, 6.0);
             expectPoint(l.center, 1, 2, -3);
             const LightSourceRec& s = ObjectTable[1]->light;
             EXPECT_EQ(s.spherical, 1);
             EXPECT_EQ(s.color[0], 0);
             EXPECT_EQ(s.fallOff, 7);
             EXPECT_EQ(s.radius, 8);
         }},
        {"superquadric: exponent 2 gives 1, exponent 0 gives 1, angles negated",
         "S 0 2 99 0 1 2 3 4 5 6 90 9 9 9 -45 9 9 9 0 9 9 9\nS 0 0.5 99 4",
         [] {
             ASSERT_EQ(LastObject, 1);
             // In the first line, 2 and 0 as exponents both come out as 1. In the short second
             // line, 0.5 and 4 come out unchanged as eps0 and eps1, with the 99 between them
             // skipped. Each angle is followed by three skipped 9s, and angles are negated: 90
             // becomes -(90 DEG) and -45 becomes 45 DEG.
             const SuperQuadricRec& q = ObjectTable[0]->superq;
             EXPECT_EQ(q.kind, OBJ_SUPERQUADRIC);
             EXPECT_EQ(q.eps1, 1.0);
             EXPECT_EQ(q.eps0, 1.0);
             expectPoint(q.center, 1, 2, -3);
             EXPECT_EQ(q.scaleX, 4);
             EXPECT_EQ(q.scaleZ, 6);
             EXPECT_EQ(q.rotX, -(90 * DEG));
             EXPECT_EQ(q.rotY, 45 * DEG);
             EXPECT_EQ(q.rotZ, 0);
             EXPECT_EQ(ObjectTable[1]->superq.eps1, 4.0);
             EXPECT_EQ(ObjectTable[1]->superq.eps0, 0.5);
         }},
        {"wave source",
         "w 1 2 3 4 5 6 7",
         [] {
             const WaveSourceRec& w = ObjectTable[0]->wave;
             EXPECT_EQ(w.kind, OBJ_WAVESOURCE);
             expectPoint(w.center, 1, 2, -3);
             EXPECT_EQ(w.crestDistance, 4);
             EXPECT_EQ(w.amplitude, 5);
             EXPECT_EQ(w.damping, 6);
             EXPECT_EQ(w.propagation, 7);
         }},
        {"image map",
         "I 1 2 3 4   tiles\\brick.iff\ns 0 0 0 0 1",
         [] {
             // The name is taken after the four numbers and the spaces before it, up to the line
             // end. The next line still yields a sphere.
             EXPECT_EQ(ImageMap.sizeX, 1);
             EXPECT_EQ(ImageMap.sizeZ, 2);
             EXPECT_EQ(ImageMap.edgeX, 3);
             EXPECT_EQ(ImageMap.edgeZ, 4);
             EXPECT_STREQ(ImageMap.name, "tiles\\brick.iff");
             EXPECT_EQ(LastObject, 0);
         }},
        {"comments and skipped lines end at CR, LF or VT",
         "! s 0 1 1 1 1\n* s 0 1 1 1 1\rR s 0 1 1 1 1\vx s 0\ns 0 2 2 2 2",
         [] {
             // Lines starting with "!", "*", "R" and "x" are skipped up to the next CR, LF or VT.
             // Only the last sphere, centred at (2,2,-2), is made.
             ASSERT_EQ(LastObject, 0);
             expectPoint(ObjectTable[0]->sphere.center, 2, 2, -2);
         }},
        {"missing numbers at the end read as 0", "t 0 1 2",
         [] {
             // The corner is (1,2,0), and both edge vectors are missing and read as zero. All
             // three corners therefore coincide in point 0.
             ASSERT_EQ(LastPoint, 0);
             ASSERT_EQ(LastObject, 0);
             expectPoint(0, 1, 2, 0);
             EXPECT_EQ(ObjectTable[0]->polygon.pointC, 0);
         }},
        {"a run of signs and points reads as far as it is a number", "s 0 1.5.5-2 +-3 4 7",
         [] {
             // "1.5.5-2" is one token that reads as 1.5 and "+-3" reads as 0. The 4 becomes z,
             // negated to -4, and 7 is the radius.
             expectPoint(ObjectTable[0]->sphere.center, 1.5, 0, -4);
             EXPECT_EQ(ObjectTable[0]->sphere.radius, 7);
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new scene. The slot counters are then preset to 5 so the checks
        // show that the load resets them instead of carrying on from there.
        fileNew();
        for (int16_t* counter : {&MarbleSlot, &WoodSlot, &CheckeredSlot, &SmoothBlendSlot, &SnowSlot, &PebbleSlot,
                                 &FractalSlot})
            *counter = 5;
        boxes.clear();
        loadText(c.text + "\n");  // a whole file: its last line ends
        EXPECT_TRUE(boxes.boxes().empty());
        c.check();
        expectSound(0);
    }
}

// A point equal to one that was in the scene before the load is that point;
// the scene's own points keep their active flag, the new ones are inactive.
TEST_F(TartFormat, PointsOfTheSceneAreShared)
{
    // Points 0, 1 and 2 are (5,0,0), (1,0,0) and (1,0,0), all marked active, before anything is
    // loaded.
    for (double x : {5.0, 1.0, 1.0}) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = x, p->y = 0, p->z = 0;
        p->active = 1;
    }
    loadText("t 0  1 0 0  -1 0 0  0 1 0\ns 0 1 0 -0 2\n");
    // The triangle's corner (1,0,0) matches point 1. Its other corners, (0,0,0) and (1,1,0), are
    // new points 3 and 4. The sphere's "-0" z negates to a zero that compares equal to 0.
    ASSERT_EQ(LastPoint, 4);
    const PolygonRec& t = ObjectTable[0]->polygon;
    EXPECT_EQ(t.pointA, 1);  // the lowest of the two equal points; -0 equals 0
    EXPECT_EQ(t.pointB, 3);
    EXPECT_EQ(t.pointC, 4);
    EXPECT_EQ(ObjectTable[1]->sphere.center, 1);
    EXPECT_EQ(PointTable[1]->active, 1);
    // Only points 3 and 4 came from the load, so the inactive check starts there.
    expectSound(3);

    // A second load shares the points of the first.
    loadText("t 0  1 0 0  -1 0 0  0 1 0\n");
    // The same triangle again finds points 1, 3 and 4, including the two the first load left
    // inactive, so no point is added.
    EXPECT_EQ(LastPoint, 4);
    EXPECT_EQ(ObjectTable[2]->polygon.pointC, 4);
}

struct AnnulusCase {
    // Each entry gives the six numbers written between the ring's centre and its two radii.
    const char* vectors;  // u, then w, as the file gives them
    double rotX, rotY, rotZ;
};

// The ring's rotations from its two vectors, worked out by hand.
TEST_F(TartFormat, AnnulusOrientations)
{
    const double eighth = atan(1.0);
    const AnnulusCase cases[] = {
        {"0 1 0  1 0 0", 0, 0, 0},
        {"0 1 0  1 1 0", 0, 0, eighth},
        {"0 0 1  0 1 0", QUARTER, 0, QUARTER},
        {"0 0 -1  0 -1 0", -QUARTER, 0, -QUARTER},
        {"0 1 1  1 0 1", atan(sqrt(0.5)), -eighth, 0},
    };
    for (const AnnulusCase& c : cases) {
        SCOPED_TRACE(c.vectors);
        fileNew();
        // Every case uses centre (1,2,3) and radii 4 and 5, so only the rotations differ. Those
        // are compared within 1e-6.
        loadText(std::string("r 0  1 2 3  ") + c.vectors + "  4 5\n");
        ASSERT_EQ(LastObject, 0);
        const AnnulusRec& ring = ObjectTable[0]->annulus;
        EXPECT_EQ(ring.kind, OBJ_ANNULUS);
        expectPoint(ring.center, 1, 2, -3);
        EXPECT_EQ(ring.radius1, 4);
        EXPECT_EQ(ring.radius2, 5);
        EXPECT_NEAR(ring.rotX, c.rotX, 1e-6);
        EXPECT_NEAR(ring.rotY, c.rotY, 1e-6);
        EXPECT_NEAR(ring.rotZ, c.rotZ, 1e-6);
    }
}

struct HostileCase {
    const char* name;
    std::string text;
    // Set to -2 for the garbage case, whose object count is not fixed.
    int32_t lastObject;  // -2: any
    // Zero means the load must raise no box. Any other value is the count the warning must give.
    int leftOut = 0;     // commands left out for a value that is not finite
};

// Over-long lines, numbers and names, numbers that overflow or cancel, and
// binary garbage: no crash, no hang, every reference valid.
TEST_F(TartFormat, HostileInputIsReadSafely)
{
    // Forty rounds over byte values 1 to 255, each scrambled as (c*37+round) mod 256. A result of
    // zero is replaced by 1, and byte 0x1A is never added.
    std::string garbage;
    for (int round = 0; round < 40; ++round)
        for (int c = 1; c < 256; ++c)
            if (c != 0x1A)
                garbage += char((c * 37 + round) & 0xFF ? (c * 37 + round) & 0xFF : 1);
    // Five thousand nines exceed the double range and read as infinite.
    const std::string huge(5000, '9');
    std::string many;
    // Three thousand spheres whose centres cycle through only seven distinct points.
    for (int i = 0; i < 3000; ++i)
        many += "s 0 " + std::to_string(i % 7) + " 1 1 1\n";
    const HostileCase cases[] = {
        {"a comment line of 300000 characters", "!" + std::string(300000, 's') + "\ns 0 1 1 1 1\n", 0},
        {"a number of 5000 digits", "s 0 " + huge + " 0 0 2\n", -1, 1},
        {"an image name of 2000 characters", "I 1 1 1 1 " + std::string(2000, 'n') + " s 0 0 0 0 1", 0},
        {"sums that cancel to not-a-number", "t 0 " + huge + " 0 0 -" + huge + " 0 0 0 0 0\nt 0 " + huge +
                                                 " 0 0 -" + huge + " 0 0 0 0 0\n",
         -1, 2},
        {"binary garbage", garbage, -2},
        {"many objects on few points", many, 2999},
        {"attribute numbers of every size", "s 32767 0 0 0 1 s -32768 0 0 0 1 s 99999999 0 0 0 1 s -40000 0 0 0 1", 3},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text + "\n");  // a whole file: its last line ends
        if (c.leftOut == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        } else {
            const std::string text = qntest::NotFiniteText(c.leftOut);
            qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        }
        if (c.lastObject != -2) {
            EXPECT_EQ(LastObject, c.lastObject);
        }
        expectSound(0);
        // However long the name in the text, the stored image name stays within 255 characters.
        EXPECT_LE(strlen(ImageMap.name), 255u);
    }
    // The image line below has no line end and still sets the name, cut to 255 characters. The
    // 3000 spheres then add exactly 7 points to a scene that had none.
    fileNew();
    loadText("I 1 1 1 1 " + std::string(2000, 'n'));
    EXPECT_EQ(std::string(ImageMap.name), std::string(255, 'n'));
    loadText(many);
    EXPECT_EQ(LastPoint, 6);
}

// Missing numbers read as 0, so only the end of the file shows that it was
// cut: its last line ends before a command has every number it reads. One
// box says so and what was read stays. A file cut where a line ends reads as
// a whole, shorter file, and so do the files the writer makes; a last line
// without its line end, as many programs write it, is whole when its
// command is (a cut inside the last number cannot be told apart).
TEST_F(TartFormat, AFileEndingInsideALineSaysItWasCut)
{
    // Two lines making four points: three from the triangle and the sphere centre (1,2,-3).
    const std::string whole = "t 0  0 0 0  1 0 0  0 1 0\ns 0 1 2 3 4.5\n";
    const std::string cut = "ends in the middle of a line.\nWhat was read before the damage was kept: ";
    const struct {
        const char* name;
        std::string text;
        int32_t points, objects;
        // Zero where the case never reaches the sphere's radius.
        double radius;    // of the sphere, when there is one
        std::string box;  // the end of the one box's text; empty: no box
    } cases[] = {
        {"whole", whole, 4, 2, 4.5, ""},
        {"cut where a line ends", whole.substr(0, whole.find('\n') + 1), 3, 1, 0, ""},
        {"cut between the carriage return and the line end", "t 0  0 0 0  1 0 0  0 1 0\r", 3, 1, 0, ""},
        {"last line without its end", whole.substr(0, whole.size() - 1), 4, 2, 4.5, ""},
        {"last line a comment without its end", whole + "! made by hand", 4, 2, 4.5, ""},
        {"last line a lamp without its end", whole + "L 1 1 1  0 0 5  2 3", 5, 3, 0, ""},
        {"cut inside the last number", whole.substr(0, whole.size() - 2), 4, 2, 4, ""},
        {"cut before the last number", whole.substr(0, whole.size() - 4), 4, 2, 0, cut + "4 points and 2 objects."},
        {"cut inside a command", whole.substr(0, whole.find('\n') + 8), 4, 2, 0, cut + "4 points and 2 objects."},
        {"cut inside the first command", "t 0  0 0 0  1 0", 2, 1, 0, cut + "2 points and 1 object."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        ASSERT_EQ(LastObject + 1, c.objects);
        if (c.objects == 2) {
            EXPECT_EQ(ObjectTable[1]->sphere.radius, c.radius);
        }
        expectSound(0);
        // An empty expected text means no box at all. Otherwise it is the one warning naming the
        // case file.
        qntest::ExpectWarningOrNone(boxes, c.box.empty() ? "" : "Damaged TART file: " + path("case.inp") + " " + c.box);
    }
    // The writer's own golden files load without any box, so a file that ends where its last line
    // ends is read as whole.
    for (const char* file : {"tart_scene.inp", "tart_empty.inp"}) {
        SCOPED_TRACE(file);
        fileNew();
        boxes.clear();
        load(qntest::SourcePath(std::string("tests/data/") + file));
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    }
}

// The program refuses a record: one allocation box, the load ends, and no
// object is left on a point that was not made.
TEST_F(TartFormat, RecordLimitsEndTheLoad)
{
    // One surface, one triangle on three new points, and two spheres on the new points (9,9,-9)
    // and (8,8,-8).
    const std::string text = "T 1 0 0 0 0 0 0 0 0 0 0 0 0\nt 0 0 0 0 1 0 0 0 1 0\ns 0 9 9 9 1\ns 0 8 8 8 1\n";
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, 1, "Unable to Allocate memory qntart 212"},
        {{100, 2 + 2, 100}, 4, 1, 1, "Unable to Allocate memory qntart 248"},
        {{100, 100, 1}, -1, -1, 0, "Unable to Allocate memory qntart 301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // The program is restarted with these table limits before each load, so the limits apply
        // from an empty scene.
        Restart(c.limits);
        boxes.clear();
        loadText(text);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        expectSound(0);
    }
}

// A scene with one of everything the writer knows, over emptied tables so
// that nothing of the program's defaults shows.
void emptyTables()
{
    // Zeroing every table the writer reads means the golden output holds only the values
    // buildGoldenScene sets.
    memset(GlobalSettings, 0, sizeof *GlobalSettings);
    memset(&ImageMap, 0, sizeof ImageMap);
    memset(MarbleTable, 0, sizeof(MarbleRec) * TEXTURE_SLOTS);
    memset(WoodTable, 0, sizeof(WoodRec) * TEXTURE_SLOTS);
    memset(CheckeredTable, 0, sizeof(CheckeredRec) * TEXTURE_SLOTS);
    memset(SmoothBlendTable, 0, sizeof(SmoothBlendRec) * TEXTURE_SLOTS);
    memset(SnowTable, 0, sizeof(SnowRec) * TEXTURE_SLOTS);
    memset(PebbleTable, 0, sizeof(PebbleRec) * TEXTURE_SLOTS);
    memset(FractalTable, 0, sizeof(FractalRec) * TEXTURE_SLOTS);
    memset(AttributeTable[0], 0, sizeof(AttributeRec));
    for (int32_t p : {PT_CAMERA, PT_TARGET})
        PointTable[p]->x = PointTable[p]->y = PointTable[p]->z = 0;
}

void buildGoldenScene(HWND window)
{
    emptyTables();
    GlobalRec& g = *GlobalSettings;
    g.imageFrom = 0, g.imageTo = 199, g.rows = 200, g.columns = 320, g.mode = 1, g.bpp = 24;
    g.antiAliasCount = 4, g.antiAliasThreshold = 0.25, g.focusAperture = 1.5, g.focusDistance = 100;
    g.focusRefraction = 1.33, g.backgroundR = 10, g.backgroundG = 20, g.backgroundB = 30;
    g.hazeR = 1, g.hazeG = 2, g.hazeB = 3, g.diffuseR = 255, g.diffuseG = 128, g.diffuseB = 64;
    PointTable[PT_CAMERA]->x = 0, PointTable[PT_CAMERA]->y = 50, PointTable[PT_CAMERA]->z = -100;
    PointTable[PT_TARGET]->x = 0, PointTable[PT_TARGET]->y = 0, PointTable[PT_TARGET]->z = 0;

    // The quotes and backslash in this name are written by the writer with the quotes turned into
    // underscores, as the image-map line of the spoiling test shows.
    snprintf(ImageMap.name, sizeof ImageMap.name, "%s", "tiles\\brick \"1\".iff");
    ImageMap.sizeX = 2, ImageMap.sizeZ = 3, ImageMap.edgeX = 0.5, ImageMap.edgeZ = 0.75;
    MarbleTable[0] = {{1, 0.5, 0.25}, 2, 3, 4.9};
    MarbleTable[3].turbulence = -1;
    WoodTable[1] = {{0.1, 0.2, 0.3}, 1, 2, 3, 5};
    CheckeredTable[0] = {{1, 1, 1}, 10, 20, 30};
    SmoothBlendTable[9] = {{0, 0, 1}, 0.5, 2};
    SnowTable[2] = {0.1, 0.2, 0.3, 0.4};
    PebbleTable[4] = {1.5, 2.5};
    FractalTable[0] = {1, 2, 3, 4, 5};

    AttributeRec* base = AttributeTable[0];
    base->diffuse[0] = base->diffuse[1] = base->diffuse[2] = 1;
    // The attributes get numbers 1 to 4 in this order. Names are copied up to 20 bytes, and the
    // golden output shows the 23-letter one cut to 19 letters.
    const char* names[] = {"Red glass", " lead", "ABCDEFGHIJKLMNOPQRSTUVW", "say \"hi\""};
    for (const char* name : names) {
        AttributeRec* a = AttributeTable[NewAttribute()];
        memcpy(a->name, name, strlen(name) < 20 ? strlen(name) + 1 : 20);
        a->diffuse[0] = 1, a->ambience[1] = 0.1, a->transparency[2] = 0.5;
        a->fuzz = 0.01, a->mirror = 0.2, a->refraction = 1.5, a->texture = 23;
    }

    // After a new scene these become points 0 to 4. Point 4, (-2.5, 3.125, 10), is written with z
    // negated as -10.
    const double corners[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2.5, 3.125, 10}};
    for (const auto& c : corners) {
        PointRec* p = PointTable[NewPoint(window)];
        p->x = c[0], p->y = c[1], p->z = c[2];
    }
    // Objects are numbered 0 to 8 in creation order: sphere, triangle, ring, superquadric,
    // parallelogram, wave, two lights and the stray triangle. The spoiling cases rely on these
    // numbers, such as 5 for the wave.
    auto make = [](int16_t kind) { return ObjectTable[NewObject(kind)]; };
    SphereRec& s = make(OBJ_SPHERE)->sphere;
    s.attribute = 1, s.center = 4, s.radius = 2.5;
    PolygonRec& t = make(OBJ_POLYGON)->polygon;
    t.attribute = 3, t.pointA = 0, t.pointB = 1, t.pointC = 2;
    AnnulusRec& a = make(OBJ_ANNULUS)->annulus;
    a.attribute = 0, a.center = 3, a.radius1 = 1, a.radius2 = 2, a.rotX = 90 * DEG, a.rotZ = -45 * DEG;
    SuperQuadricRec& q = make(OBJ_SUPERQUADRIC)->superq;
    q.attribute = 2, q.center = 4, q.eps0 = 0.5, q.eps1 = 2, q.scaleX = 1, q.scaleY = 2, q.scaleZ = 3, q.rotY = 30 * DEG;
    ParallelogramRec& g2 = make(OBJ_PARALLELOGRAM)->parallelogram;
    // Attribute 99 lies outside the four attributes made above.
    g2.attribute = 99, g2.pointA = 1, g2.pointB = 2, g2.pointC = 3;
    WaveSourceRec& w = make(OBJ_WAVESOURCE)->wave;
    w.center = 0, w.crestDistance = 4, w.amplitude = 5, w.damping = 6, w.propagation = 7;
    LightSourceRec& l = make(OBJ_LIGHTSOURCE)->light;
    l.center = 4, l.spherical = 1, l.color[0] = 1, l.color[1] = 0.9, l.color[2] = 0.8, l.fallOff = 0.5, l.radius = 9;
    LightSourceRec& d = make(OBJ_LIGHTSOURCE)->light;
    d.center = 3, d.spherical = 0, d.color[0] = 0.2, d.fallOff = 5, d.radius = 6;
    PolygonRec& stray = make(OBJ_POLYGON)->polygon;  // on a point the scene does not have: left out, counted
    stray.pointA = 0, stray.pointB = 1, stray.pointC = 77;
}

// The writer's forms, byte for byte, for a scene of every kind and for an
// empty one.
TEST_F(TartFormat, WriterMatchesGoldenFiles)
{
    buildGoldenScene(window());
    save(path("scene.inp"));
    // Only the stray triangle is refused, so the warning counts one item.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(1).c_str()}});  // the stray triangle
    EXPECT_EQ(qntest::ReadWholeFile(path("scene.inp")),
              qntest::ReadWholeFile(qntest::SourcePath("tests/data/tart_scene.inp")));

    // The same save from a new scene with the emptied tables must match the empty golden file byte
    // for byte.
    fileNew();
    emptyTables();
    save(path("empty.inp"));
    EXPECT_EQ(qntest::ReadWholeFile(path("empty.inp")),
              qntest::ReadWholeFile(qntest::SourcePath("tests/data/tart_empty.inp")));
}

// A save that may not replace its file (read-only) leaves the old file
// alone.
TEST_F(TartFormat, FailedSaveLeavesTheOldFile)
{
    const std::string target = path("old.inp");
    dir.write("old.inp", "old scene");
    // The read-only flag makes replacing the file fail. ASSERT_TRUE stops the test when the flag
    // cannot be set.
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    save(target);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The one box names the target and the reason, and the check below requires the old contents
    // to be unchanged.
    EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + target + "\nThe file is read-only.");
    EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
}

// A run of more than 309 digits reads as infinite, and a tiny number's
// exponent overflows: each command whose record would hold such a value
// makes nothing (a setting keeps its value, a texture slot is not taken),
// the rest loads, and one box counts the commands left out.
TEST_F(TartFormat, ValuesThatAreNotFiniteAreLeftOut)
{
    // Four hundred sevens read as infinite.
    const std::string big(400, '7');
    // A value with 320 zeros after the point, used as a superquadric exponent.
    const std::string tiny = "0." + std::string(320, '0') + "1";
    struct Case {
        const char* name;
        std::string text;
        int32_t lastObject;
        int16_t lastAttribute;
        int leftOut;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a sphere's centre", "s 0 " + big + " 0 0 1\ns 0 1 1 1 2\n", 0, 0, 1,
         [] { EXPECT_EQ(ObjectTable[0]->sphere.radius, 2); }},
        {"a sphere's radius", "s 0 1 1 1 -" + big + "\n", -1, 0, 1, [] {}},
        {"a superquadric's exponent", "S 0 " + tiny + " 0 2 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0\n", -1, 0, 1, [] {}},
        {"a ring's radius", "r 0 0 0 0 1 0 0 0 1 0 1 " + big + "\n", -1, 0, 1, [] {}},
        {"a wave's damping", "w 0 0 0 1 2 " + big + " 4\n", -1, 0, 1, [] {}},
        {"a light's colour", "L " + big + " 1 1 0 0 0 1 1\nl 1 1 1 0 0 0\n", 0, 0, 1,
         [] { EXPECT_EQ(ObjectTable[0]->light.spherical, 0); }},
        {"an attribute's value", "T 0 " + big + " 0 0 1 1 1 1 1 1 1 1 1\nT 0 0 0 0 1 1 1 1 1 1 1 1 1\n", -1, 1, 1,
         [] { EXPECT_EQ(AttributeTable[1]->fuzz, 0); }},
        {"the camera", "e " + big + " 0 0 1 2 3\n", -1, 0, 1,
         [] {
             // The eye keeps its preset 10, while the target from the same line is still read:
             // (1,2,3) gives atZ -3 and target y 2.
             EXPECT_EQ(GlobalSettings->fromX, 10);
             EXPECT_EQ(PointTable[PT_CAMERA]->x, 10);
             EXPECT_EQ(GlobalSettings->atZ, -3);
             EXPECT_EQ(PointTable[PT_TARGET]->y, 2);
         }},
        {"a global setting", "& 1 2 " + big + " 4 5 6\nb 1 " + big + " 3\n", -1, 0, 2,
         [] {
             // Only the settings whose own value is infinite keep their presets, 99 for rows and
             // 98 for green. The other numbers on both lines are stored, and the two fields count
             // as two left out.
             EXPECT_EQ(GlobalSettings->imageTo, 2);
             EXPECT_EQ(GlobalSettings->rows, 99);
             EXPECT_EQ(GlobalSettings->columns, 4);
             EXPECT_EQ(GlobalSettings->backgroundG, 98);
             EXPECT_EQ(GlobalSettings->backgroundR, 3);
         }},
        {"a texture slot", "m 1 1 1 " + big + " 1 1\nm 2 2 2 2 2 2\n", -1, 0, 1,
         [] {
             // The refused marble takes no slot, so the next marble goes to slot 0. Slot 1 keeps
             // the preset 97.
             EXPECT_EQ(MarbleTable[0].xScale, 2);
             EXPECT_EQ(MarbleTable[1].xScale, 97);
         }},
        {"the image map", "I 1 " + big + " 1 1 new.iff\n", -1, 0, 1,
         [] { EXPECT_STREQ(ImageMap.name, "old.iff"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // Distinct presets make it visible whether a refused command left a value alone or
        // overwrote it.
        PointTable[PT_CAMERA]->x = GlobalSettings->fromX = 10;
        GlobalSettings->rows = 99, GlobalSettings->backgroundG = 98;
        for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
            MarbleTable[slot].xScale = 97;
        snprintf(ImageMap.name, sizeof ImageMap.name, "old.iff");
        loadText(c.text);
        ASSERT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(LastAttribute, c.lastAttribute);
        const std::string text =
            qntest::NotFiniteText(c.leftOut);
        qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        expectSound(0);
        c.check();
    }
}

// The golden scene with one value the file cannot carry (not finite, or an
// integer beyond 32 bits): the record or line that holds it, and every
// object using it, is left out; one box counts them; nothing is written as
// 0, "inf" or "nan".
TEST_F(TartFormat, WriterLeavesOutWhatTheFileCannotCarry)
{
    // Each snippet below is taken from the golden file. Removing the right ones gives the output
    // expected when a value cannot be written.
    const std::string golden = qntest::ReadWholeFile(qntest::SourcePath("tests/data/tart_scene.inp"));
    const std::string sphere = "sphere Red_glass  \r\n-2.500000 3.125000 -10.000000\r\nrad 2.500000 \r\n\r\n";
    const std::string superq = "superq QuarnelAt2 \r\n-2.500000 3.125000 -10.000000\r\nexp 0.500000 2.000000 \r\n"
                               "sca 1.000000 2.000000 3.000000 \r\nrot 0.000000 -30.000000 0.000000 \r\n\r\n";
    const std::string light = "light 1 \r\ncolor red 1.000000 gre 0.900000 blu 0.800000 \r\n"
                              "-2.500000 3.125000 -10.000000\r\nfal 0.500000 rad 9.000000 \r\n\r\n";
    const std::string surface3 = "surface ABCDEFGHIJKLMNOPQRS  \r\ndif red 1.000000 gre 0.000000 blu 0.000000 \r\n"
                                 "amb red 0.000000 gre 0.100000 blu 0.000000 \r\n"
                                 "tra red 0.000000 gre 0.000000 blu 0.500000 \r\n"
                                 "fuz 0.010000 mir 0.200000 ref 1.500000 \r\ntex 23 \r\n\r\n";
    const std::string triangle = "triangle ABCDEFGHIJKLMNOPQRS  \r\n0.000000 0.000000 0.000000\r\n"
                                 "1.000000 0.000000 0.000000\r\n0.000000 1.000000 0.000000\r\n\r\n";
    const std::string wave = "wave \r\n0.000000 0.000000 0.000000\r\ncre 4.000000 amp 5.000000 dam 6.000000 "
                             "pro 7.000000 \r\n\r\n";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        std::vector<std::string> removed;  // from the golden file
    };
    // Counts placed by position. The cases below use the first as objects, the second as points
    // and the third as surfaces. The fourth counts textures, which include the image map, and the
    // fifth counts settings.
    const qntest::LeftOutCounts setting = {0, 0, 0, 0, 1}, texture = {0, 0, 0, 1};
    // The surface case leaves out attribute 3 together with the triangle on it. The light created
    // by NewObject sits on point -4 and is absent from the golden file, so nothing is removed for
    // it.
    const Case cases[] = {
        {"a sphere's radius", [] { ObjectTable[0]->sphere.radius = NAN; }, {1}, {sphere}},
        // The point, which no object written stands on, with them.
        {"a point, with the objects on it", [] { PointTable[4]->x = INFINITY; }, {3, 1}, {sphere, superq, light}},
        {"a surface, with its triangle", [] { AttributeTable[3]->diffuse[1] = NAN; }, {1, 0, 1}, {surface3, triangle}},
        {"a wave's damping", [] { ObjectTable[5]->wave.damping = -INFINITY; }, {1}, {wave}},
        {"a light on a point below the table", [] { ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light.center = -4; }, {1}, {}},
        {"the camera", [] { PointTable[PT_TARGET]->y = NAN; }, setting,
         {"eye 0.000000 50.000000 100.000000\r\nlook 0.000000 0.000000 0.000000\r\n"}},
        {"the image size beyond 32 bits", [] { GlobalSettings->columns = 1e12; }, setting, {"size 320 200 \r\n"}},
        {"the haze", [] { GlobalSettings->hazeG = NAN; }, setting,
         {"haze red 1.000000 gre 2.000000 blu 3.000000 \r\n"}},
        {"the image map", [] { ImageMap.edgeZ = INFINITY; }, texture,
         {"IFF size 2.000000 3.000000 edge 0.500000 0.750000 filename \"tiles\\brick _1_.iff\"\r\n"}},
        {"a marble slot", [] { MarbleTable[3].turbulence = NAN; }, texture,
         {"marble \r\nvein color 0.000000 0.000000 0.000000 \r\nxsc 0.000000 \r\ntur -1.000000 \r\nsqu 0 \r\n\r\n"}},
        {"a wood slot's squeeze beyond 32 bits", [] { WoodTable[1].squeeze = -1e10; }, texture,
         {"wood \r\ncolor red 0.100000 gre 0.200000 blu 0.300000 \r\nthi 1.000000 \r\nrin 2.000000 \r\n"
          "tur 3.000000 \r\nsqu 5 \r\n\r\n"}},
    };
    // Every case rebuilds the golden scene in a new scene before spoiling one value. Object and
    // point numbers therefore match those in buildGoldenScene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        buildGoldenScene(window());
        c.spoil();
        save(path("spoilt.inp"));
        qntest::LeftOutCounts leftOut = c.leftOut;
        ++leftOut.objects;  // the golden scene's stray triangle
        const std::string text = qntest::UnwritableText(leftOut);
        qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        std::string expected = golden;
        for (const std::string& r : c.removed) {
            // Each snippet must occur in the golden file, so a golden file that no longer contains
            // it fails here rather than silently passing.
            const size_t at = expected.find(r);
            ASSERT_NE(at, std::string::npos) << r;
            expected.erase(at, r.size());
        }
        EXPECT_EQ(qntest::ReadWholeFile(path("spoilt.inp")), expected);
    }
}

}  // namespace
