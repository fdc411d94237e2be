// The modelling dialogs' rules as plain functions: colour bars, the global
// settings fields, the primitive parameters, the transform parameters and
// the Lissajous curves with the records they make.
#include <limits.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/colourbars.h"
#include "dialogs/idd_axis.h"
#include "dialogs/idd_cord.h"
#include "dialogs/idd_glob.h"
#include "dialogs/idd_lamp.h"
#include "dialogs/idd_liss.h"
#include "dialogs/idd_scal.h"
#include "dialogs/idd_spin.h"
#include "dialogs/idd_supq.h"
#include "dialogs/idd_wave.h"
#include "scene/util.h"
#include "tests/support/testsupport.h"
#include "view/selection.h"
#include "view/toolstate.h"
#include "view/transform.h"

namespace {

// Each row gives a scroll code, the current position, the thumb position and the step
// ColourBarStep must return. Line codes move by one and page codes by sixteen, so 100 becomes 84
// or 116. Every result is clamped to 0..255, so 10 paged up gives 0 and 250 paged down gives 255.
// Top and bottom jump to the ends, both thumb codes take the thumb value whatever the position,
// and SB_ENDSCROLL leaves the position as it was.
TEST(ColourBarTest, ScrollCodesMoveWithinTheRange)
{
    const struct {
        int code, position, thumb, expected;
    } cases[] = {
        {SB_LINEUP, 10, 0, 9},      {SB_LINEUP, 0, 0, 0},        {SB_LINEDOWN, 10, 0, 11},
        {SB_LINEDOWN, 255, 0, 255}, {SB_PAGEUP, 100, 0, 84},     {SB_PAGEUP, 10, 0, 0},
        {SB_PAGEDOWN, 100, 0, 116}, {SB_PAGEDOWN, 250, 0, 255},  {SB_TOP, 120, 0, 0},
        {SB_BOTTOM, 120, 0, 255},   {SB_THUMBPOSITION, 3, 77, 77}, {SB_THUMBTRACK, 3, 200, 200},
        {SB_ENDSCROLL, 42, 7, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourBarStep(c.code, c.position, c.thumb), c.expected) << c.code << " from " << c.position;
}

// ClampTypedColour caps only the top. 256 and above become 255 with replaced set, 255 itself
// passes unflagged, and a negative number such as -5 comes back unchanged and unflagged.
TEST(ColourBarTest, TypingAbove255IsReplacedAndNegativesStay)
{
    const struct {
        long typed;
        int value;
        bool replaced;
    } cases[] = {{300, 255, true}, {256, 255, true}, {255, 255, false}, {0, 0, false}, {-5, -5, false}};
    for (const auto& c : cases) {
        const TypedColour t = ClampTypedColour(c.typed);
        EXPECT_EQ(t.value, c.value) << c.typed;
        EXPECT_EQ(t.replaced, c.replaced) << c.typed;
    }
}

// A record whose every entry differs, so a text stored in the wrong entry
// shows.
GlobalRec sentinelSettings()
{
    // The record is filled as 29 consecutive doubles holding 1000 + k, so entry 0 holds 1000 and
    // entry 28 holds 1028. A value written to the wrong entry then changes bytes that memcmp sees.
    GlobalRec r;
    double* d = reinterpret_cast<double*>(&r);
    for (int k = 0; k < 29; ++k)
        d[k] = 1000.0 + k;
    return r;
}

// Each row names a control, the text typed into it, the field it must land in and the value
// expected there. Whole-number fields truncate, so "12.7" stores 12 and "4.9" stores 4. Empty,
// unreadable or out-of-range text ("", "abc", the twenty nines, "1e999") stores 0. Colour fields
// keep values outside 0..255 such as 300 and -5. The 4464 expected from "70000" is 70000 less
// 65536.
TEST(GlobalFieldTest, EachBoxStoresItsOwnEntryOnly)
{
    const struct {
        int control;
        const char* text;
        double GlobalRec::*field;
        double stored;
    } cases[] = {
        {200, "12.7", &GlobalRec::imageFrom, 12},
        {201, "-3", &GlobalRec::imageTo, -3},
        {202, "480", &GlobalRec::rows, 480},
        {203, "70000", &GlobalRec::columns, 4464},
        {204, "abc", &GlobalRec::mode, 0},
        {205, "99999999999999999999", &GlobalRec::bpp, 0},
        {206, "-100.25", &GlobalRec::fromX, -100.25},
        {207, "7.5", &GlobalRec::fromY, 7.5},
        {208, "1e3", &GlobalRec::fromZ, 1000},
        {209, "0.5", &GlobalRec::atX, 0.5},
        {210, "-0.5", &GlobalRec::atY, -0.5},
        {211, "", &GlobalRec::atZ, 0},
        {114, "30", &GlobalRec::tilt, 30},
        {230, "1e999", &GlobalRec::focusAperture, 0},
        {231, "250.125", &GlobalRec::focusDistance, 250.125},
        {232, "1.33", &GlobalRec::focusRefraction, 1.33},
        {233, "4.9", &GlobalRec::antiAliasCount, 4},
        {234, "0.12345", &GlobalRec::antiAliasThreshold, 0.12345},
        {215, "300", &GlobalRec::hazeR, 300},
        {216, "17", &GlobalRec::hazeG, 17},
        {217, "-5", &GlobalRec::hazeB, -5},
        {221, "1", &GlobalRec::backgroundR, 1},
        {222, "2", &GlobalRec::backgroundG, 2},
        {223, "3", &GlobalRec::backgroundB, 3},
        {227, "4", &GlobalRec::diffuseR, 4},
        {228, "5", &GlobalRec::diffuseG, 5},
        {229, "6", &GlobalRec::diffuseB, 6},
    };
    for (const auto& c : cases) {
        // A fresh sentinel per row keeps one row's write from leaking into the next. The expected
        // copy differs only in the named field, so the byte-for-byte comparison fails if
        // StoreGlobalText touched anything else.
        GlobalRec settings = sentinelSettings();
        GlobalRec expected = sentinelSettings();
        expected.*c.field = c.stored;
        EXPECT_TRUE(StoreGlobalText(&settings, c.control, c.text)) << c.control;
        EXPECT_EQ(memcmp(&settings, &expected, sizeof settings), 0) << c.control << " \"" << c.text << '"';
    }
    GlobalRec settings = sentinelSettings();
    const GlobalRec untouched = sentinelSettings();
    // Controls outside the table, whether near the numbered ones or as far out as 999, must return
    // false and leave every byte of the record as it was. One record is shared across these
    // controls, so a stray write by any of them would also show in the later checks.
    for (int control : {107, 131, 132, 212, 218, 224, 999}) {
        EXPECT_FALSE(StoreGlobalText(&settings, control, "5")) << control;
        EXPECT_EQ(memcmp(&settings, &untouched, sizeof settings), 0) << control;
    }
}

TEST(GlobalFieldTest, WholeValuesAreLimitedBeforeConversion)
{
    const struct {
        double value;
        bool whole;
        const char* shown;
    } cases[] = {
        {12.9, true, "12"},          {-3.7, true, "-3"},          {1e300, true, "2147483647"},
        {-1e300, true, "-2147483648"}, {NAN, true, "0"},           {70000, true, "70000"},
        {0.12345, false, "0.123"},   {-2.0 / 3.0, false, "-0.667"}, {100, false, "100.000"},
    };
    for (const auto& c : cases) {
        char text[128];
        FormatGlobalValue(c.value, c.whole, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.value;
    }
}

// Only a negative exponent is refused, in either position, while zero for both passes. Scales and
// rotations are fixed across rows, so only the exponents decide the result.
TEST(SuperQTest, NegativeExponentsAreRefusedAndZeroAccepted)
{
    const struct {
        double eps0, eps1;
        bool accepted;
    } cases[] = {{-0.001, 1, false}, {1, -0.001, false}, {0, 0, true}, {2.5, 0.1, true}};
    for (const auto& c : cases) {
        const SuperQValues v = {c.eps0, c.eps1, {40, 40, 40}, {0, 0, 0}};
        EXPECT_EQ(SuperQValuesAccepted(v), c.accepted) << c.eps0 << ", " << c.eps1;
    }
}

// StoreSuperQ copies the kind, the given centre point and attribute, the exponents and the scales
// unchanged. It multiplies each rotation in degrees by 0.01745329277777778, and the test requires
// 180 degrees to come out different from pi.
TEST(SuperQTest, RotationsUseTheProgramsDegreeFactor)
{
    SuperQuadricRec record = {};
    const SuperQValues v = {0.5, 2.0, {10, 20, 30}, {90, 180, 360}};
    StoreSuperQ(&record, v, 41, 3);
    EXPECT_EQ(record.kind, OBJ_SUPERQUADRIC);
    EXPECT_EQ(record.center, 41);
    EXPECT_EQ(record.attribute, 3);
    EXPECT_EQ(record.eps0, 0.5);
    EXPECT_EQ(record.eps1, 2.0);
    EXPECT_EQ(record.scaleX, 10);
    EXPECT_EQ(record.scaleY, 20);
    EXPECT_EQ(record.scaleZ, 30);
    EXPECT_EQ(record.rotX, 90 * 0.01745329277777778);
    EXPECT_EQ(record.rotY, 180 * 0.01745329277777778);
    EXPECT_NE(record.rotY, 3.14159265358979323846);
    EXPECT_EQ(record.rotZ, 360 * 0.01745329277777778);
}

// Both ranges include their ends: amplitude 0.1 and 0.5, and damping 0.0 and 1.0, are accepted.
// When both values are out of range, the amplitude message comes before the damping one, so there
// are at most two messages.
TEST(WaveSourceTest, BoundsAreIncludedAndRefusalsComeInOrder)
{
    const struct {
        double amplitude, damping;
        std::vector<std::string> messages;
    } cases[] = {
        {0.1, 0.0, {}},
        {0.5, 1.0, {}},
        {0.0999, 0.5, {"Range of AMPLITUDE 0.1 - 0.5!"}},
        {0.5001, 0.5, {"Range of AMPLITUDE 0.1 - 0.5!"}},
        {0.3, -0.01, {"Range of DAMPING 0.0 - 1.0!"}},
        {0.3, 1.01, {"Range of DAMPING 0.0 - 1.0!"}},
        {0.05, 2.0, {"Range of AMPLITUDE 0.1 - 0.5!", "Range of DAMPING 0.0 - 1.0!"}},
    };
    for (const auto& c : cases) {
        const char* messages[2] = {nullptr, nullptr};
        const int count = WaveRangeMessages(c.amplitude, c.damping, messages);
        // ASSERT stops the row on a count mismatch, so the loop below never indexes c.messages or
        // messages past what was returned.
        ASSERT_EQ(count, static_cast<int>(c.messages.size())) << c.amplitude << ", " << c.damping;
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(messages[k], c.messages[k]);
    }
}

TEST(LampTest, ComponentsShowTruncatedAndStoreOver255)
{
    const struct {
        double component;
        int shown;
    } cases[] = {{1.0, 255}, {0.5, 127}, {0.999, 254}, {0.0, 0}, {-0.02, -5}, {NAN, 0}, {1e300, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(LampShownComponent(c.component), c.shown) << c.component;
    EXPECT_EQ(LampStoredComponent(-5), -5 / 255.0);
    EXPECT_EQ(LampStoredComponent(255), 1.0);
}

// The typed number is truncated and kept as a 16-bit value. "12.8" gives 12, empty or unreadable
// text gives 0, and "40000" gives 40000 - 65536 = -25536.
TEST(SpinTest, SectionsAreKeptIn16Bits)
{
    const struct {
        const char* text;
        int16_t sections;
    } cases[] = {{"", 0}, {"12", 12}, {"12.8", 12}, {"abc", 0}, {"40000", -25536}, {"-3", -3}};
    for (const auto& c : cases)
        EXPECT_EQ(SpinSectionsFromText(c.text), c.sections) << '"' << c.text << '"';
}

// The x, y and z boxes map to 0, 1 and 2, and no box checked gives 1, the same as y.
// ScalerFactorFromText takes the size of the typed number, so "-2" gives 2. It falls back to 1 for
// zero, negative zero, unreadable text and infinite values such as "1e999" or "inf".
TEST(TransformParameterTest, AxisFactorsAndTypedPositions)
{
    const struct {
        bool x, y, z;
        int16_t axis;
    } axes[] = {{false, false, false, 1}, {true, false, false, 0}, {false, true, false, 1}, {false, false, true, 2}};
    for (const auto& c : axes)
        EXPECT_EQ(RotationAxisFromChecks(c.x, c.y, c.z), c.axis) << c.x << c.y << c.z;

    const struct {
        const char* text;
        double factor;
    } factors[] = {{"-2", 2.0}, {"0", 1.0}, {"0.5", 0.5}, {"abc", 1.0}, {"-0", 1.0}, {"1e999", 1.0}, {"inf", 1.0}};
    for (const auto& c : factors)
        EXPECT_EQ(ScalerFactorFromText(c.text), c.factor) << '"' << c.text << '"';
}

// ApplyTypedPosition works on the shared CursorCopy, TypedCoords and AboutCursor, so each call
// starts from what the previous call left. Relative mode adds to the cursor: {1, 2, 3} plus {10,
// 0, -5} is {11, 2, -2}. It copies the sum into TypedCoords and clears AboutCursor. Absolute mode
// replaces both arrays with the typed values and sets AboutCursor.
TEST(TransformParameterTest, RelativeAndAbsolutePositions)
{
    const double relative[3] = {10, 0, -5};
    CursorCopy[0] = 1, CursorCopy[1] = 2, CursorCopy[2] = 3;
    AboutCursor = 1;
    ApplyTypedPosition(false, relative);
    EXPECT_EQ(CursorCopy[0], 11);
    EXPECT_EQ(CursorCopy[1], 2);
    EXPECT_EQ(CursorCopy[2], -2);
    EXPECT_EQ(TypedCoords[0], 11);
    EXPECT_EQ(TypedCoords[1], 2);
    EXPECT_EQ(TypedCoords[2], -2);
    EXPECT_EQ(AboutCursor, 0);

    const double absolute[3] = {-4, 5.5, 6};
    ApplyTypedPosition(true, absolute);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CursorCopy[k], absolute[k]);
        EXPECT_EQ(TypedCoords[k], absolute[k]);
    }
    EXPECT_EQ(AboutCursor, 1);

    // A sum beyond the doubles moves nothing on that axis.
    CursorCopy[0] = 1e308, CursorCopy[1] = 1, CursorCopy[2] = 2;
    const double huge[3] = {1e308, 1, 1};
    ApplyTypedPosition(false, huge);
    // 1e308 + 1e308 overflows to infinity, so axis 0 keeps 1e308 in both arrays. Axes 1 and 2
    // still add normally: 1 + 1 = 2 and 2 + 1 = 3.
    EXPECT_EQ(CursorCopy[0], 1e308);
    EXPECT_EQ(TypedCoords[0], 1e308);
    EXPECT_EQ(CursorCopy[1], 2);
    EXPECT_EQ(TypedCoords[2], 3);
}

// Builds the test curve from LISSA_DEFAULTS with R 102 and exponents 1, 2 and 3, so only method
// and view vary between calls. The default LISSA_VIEW_Z leaves the axes in place, as the swap test
// shows.
LissaParams params(int16_t method, int16_t view = LISSA_VIEW_Z)
{
    LissaParams p = LISSA_DEFAULTS;
    p.r = 102;
    p.exponent[0] = 1, p.exponent[1] = 2, p.exponent[2] = 3;
    p.method = method;
    p.view = view;
    return p;
}

// Samples 0, 1 and 7 of each method are pinned to within 1e-9, so any change to a formula shows.
// At sample 0, method 1 lies at (0, 0, 102) and method 2 at (0, 102, 0), while methods 3 and 5
// start at the origin. Methods 0 and 6 lie outside 1 to 5 and make LissaSample return false.
TEST(LissajousCurveTest, EachMethodAtThreeSamples)
{
    // R 102 (a quarter of it is 25 as a whole number), A 0.1, B 0.25,
    // exponents 1, 2, 3.
    const struct {
        int16_t method;
        long i;
        double xyz[3];
    } cases[] = {
        {1, 0, {0, 0, 102}},
        {1, 1, {9.8664434240744576, 0.62328890628542177, 100.47889911647194}},
        {1, 7, {-11.712584696435171, 63.622482074644324, 45.636851659966993}},
        {2, 0, {0, 102, 0}},
        {2, 1, {9.8664434240744576, 95.278325956449677, 0.10149110361819451}},
        {2, 7, {-11.712584696435171, 2.4786309202702874, 27.270814224137091}},
        {3, 0, {0, 0, 0}},
        {3, 1, {2.5193166195218319, 9.5597195916910493, 0.10149110361819451}},
        {3, 7, {64.65791739889076, 2.0877220236001728, 27.270814224137091}},
        {4, 0, {-1.161807945914882, 1.5625, 0}},
        {4, 1, {2.4963399080592716, 0.4561352839475451, 0.10149110361819451}},
        {4, 7, {2.03398573555745, 0.88807595172486986, 27.270814224137091}},
        {5, 0, {0, 0, 0}},
        {5, 1, {10.132135870548122, 1.544614502375983, 60.773970132277469}},
        {5, 7, {50.25793622941147, 97.177754518234281, 28.924756019317929}},
    };
    for (const auto& c : cases) {
        double s[3];
        ASSERT_TRUE(LissaSample(params(c.method), c.i, s)) << c.method;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(s[a], c.xyz[a], 1e-9) << "method " << c.method << " i " << c.i << " axis " << a;
    }
    double s[3];
    EXPECT_FALSE(LissaSample(params(0), 1, s));
    EXPECT_FALSE(LissaSample(params(6), 1, s));
}

// LISSA_VIEW_X swaps y and z, LISSA_VIEW_Y swaps x and y, and LISSA_VIEW_Z keeps all three,
// checked against method 1 at sample 7.
TEST(LissajousCurveTest, TheViewSwapsTwoAxes)
{
    const double x = -11.712584696435171, y = 63.622482074644324, z = 45.636851659966993;
    const struct {
        int16_t view;
        double xyz[3];
    } cases[] = {{LISSA_VIEW_Z, {x, y, z}}, {LISSA_VIEW_X, {x, z, y}}, {LISSA_VIEW_Y, {y, x, z}}};
    for (const auto& c : cases) {
        double s[3];
        ASSERT_TRUE(LissaSample(params(1, c.view), 7, s));
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(s[a], c.xyz[a], 1e-9) << "view " << c.view << " axis " << a;
    }
    const struct {
        const char* text;
        int16_t previous, view;
    } names[] = {{"y", LISSA_VIEW_Z, LISSA_VIEW_Y}, {"X", LISSA_VIEW_Z, LISSA_VIEW_X}, {"z", LISSA_VIEW_X, LISSA_VIEW_Z},
                 {"W", LISSA_VIEW_X, LISSA_VIEW_X}, {"", LISSA_VIEW_Y, LISSA_VIEW_Y}, {"XY", LISSA_VIEW_Y, LISSA_VIEW_Y}};
    // A single letter x, y or z in either case selects that view. Any other text, whether an
    // unknown letter, empty or two letters, keeps the previous view.
    for (const auto& c : names)
        EXPECT_EQ(LissaViewFromText(c.text, c.previous), c.view) << '"' << c.text << '"';
}

// LissaCoordinate truncates toward zero, so 12.9 gives 12, -3.7 gives -3 and -0.9 gives 0. It
// clamps to the 16-bit range, so 40000 gives 32767 and -40000 gives -32768. NaN gives 0.
TEST(LissajousCurveTest, CoordinatesBecomeWhole16BitNumbers)
{
    const struct {
        double value, point;
    } cases[] = {{12.9, 12}, {-3.7, -3}, {0.2, 0}, {40000, 32767}, {-40000, -32768}, {NAN, 0}, {-0.9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LissaCoordinate(c.value), c.point) << c.value;
}

// Euclidean distance between two 3-vectors, used for corner offsets and square sides.
double distance(const double a[3], const double b[3])
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Corners 4 * sqrt(2) from the sample with neighbours 8 apart form a square of side 8 centred on
// it, since half its diagonal is 8 * sqrt(2) / 2. The tangent is the central difference of the
// neighbouring samples. At the two ends it is one-sided, because before or after is then the
// sample itself.
TEST(LissajousTubeTest, EverySectionIsASquareAcrossTheCurve)
{
    // A quarter circle in the x-y plane and a helix-like run out of it.
    const double samples[5][3] = {{100, 0, 0}, {70.7, 70.7, 0}, {0, 100, 10}, {-70.7, 70.7, 30}, {-100, 0, 60}};
    double corners[5][4][3];
    ComputeTubeSections(samples, 5, LISSA_VIEW_Z, corners);
    for (int k = 0; k < 5; ++k) {
        const double* before = samples[k > 0 ? k - 1 : k];
        const double* after = samples[k < 4 ? k + 1 : k];
        const double tangent[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(distance(corners[k][c], samples[k]), 4 * sqrt(2.0), 1e-9) << k << ' ' << c;
            EXPECT_NEAR(distance(corners[k][c], corners[k][(c + 1) % 4]), 8.0, 1e-9) << k << ' ' << c;
            double along = 0;
            for (int a = 0; a < 3; ++a)
                along += (corners[k][c][a] - samples[k][a]) * tangent[a];
            // A zero dot product with the tangent puts the corner's offset in the plane across the
            // curve.
            EXPECT_NEAR(along, 0.0, 1e-9) << "section " << k << " lies across the curve";
        }
    }
    // Corner k of one section faces corner k of the next: of the four, its
    // offset from the sample turns least.
    for (int k = 0; k + 1 < 5; ++k) {
        for (int c = 0; c < 4; ++c) {
            for (int other = 0; other < 4; ++other) {
                if (other == c)
                    continue;
                // Offsets from each section's own sample are compared, not positions, so the
                // sample's move between sections does not decide the match.
                double same = 0, crossed = 0;
                for (int a = 0; a < 3; ++a) {
                    const double here = corners[k][c][a] - samples[k][a];
                    same += here * (corners[k + 1][c][a] - samples[k + 1][a]);
                    crossed += here * (corners[k + 1][other][a] - samples[k + 1][a]);
                }
                EXPECT_GT(same, crossed) << k << ' ' << c << ' ' << other;
            }
        }
    }
}

// A lone sample has no neighbour to give a direction, so the square lies across the view axis with
// corners at plus or minus 4 on the other two axes, in a fixed order checked exactly.
TEST(LissajousTubeTest, ASampleWithoutDirectionGetsASquareAcrossTheViewAxis)
{
    const double sample[1][3] = {{0, 0, 100}};
    double corners[1][4][3];
    const struct {
        int16_t view;
        double expected[4][3];
    } cases[] = {
        {LISSA_VIEW_Z, {{-4, -4, 100}, {-4, 4, 100}, {4, 4, 100}, {4, -4, 100}}},
        {LISSA_VIEW_Y, {{-4, 0, 96}, {-4, 0, 104}, {4, 0, 104}, {4, 0, 96}}},
        {LISSA_VIEW_X, {{0, -4, 96}, {0, -4, 104}, {0, 4, 104}, {0, 4, 96}}},
    };
    for (const auto& c : cases) {
        ComputeTubeSections(sample, 1, c.view, corners);
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(corners[0][k][a], c.expected[k][a]) << "view " << c.view << " corner " << k << " axis " << a;
    }
}

class LissajousRecordsTest : public qntest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CurrentAttribute = 0;
    }
};

// The defaults make 500 points and one sphere per point. Sphere i is centred on point i with
// radius 8, every point is active and every sphere inactive, coordinates are whole, and point 0 is
// (0, 0, 100). CurrentObject ends on the last sphere, and no box is shown.
TEST_F(LissajousRecordsTest, TheDefaultsMake500SpheresStartingAbove)
{
    CurrentAttribute = 0;
    ASSERT_TRUE(GenerateLissajous(LISSA_DEFAULTS));
    ASSERT_EQ(LastPoint, 499);
    ASSERT_EQ(LastObject, 499);
    EXPECT_EQ(PointTable[0]->x, 0);
    EXPECT_EQ(PointTable[0]->y, 0);
    EXPECT_EQ(PointTable[0]->z, 100);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const SphereRec& s = ObjectTable[i]->sphere;
        ASSERT_EQ(s.kind, OBJ_SPHERE);
        EXPECT_EQ(s.center, i);
        EXPECT_EQ(s.radius, 8.0);
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(PointTable[i]->active, 1);
        EXPECT_EQ(PointTable[i]->x, trunc(PointTable[i]->x));
    }
    EXPECT_EQ(CurrentObject, 499);
    EXPECT_TRUE(boxes.boxes().empty());
}

// One sample makes a section of four points and no triangles. Three samples make 12 points and 16
// triangles: eight per pair of neighbouring sections, with the second pair using the first pair's
// pattern shifted by four.
TEST_F(LissajousRecordsTest, TheTubeJoinsNeighbouringSectionsWithEightTriangles)
{
    LissaParams p = LISSA_DEFAULTS;
    p.spheres = false;
    p.count = 1;
    ASSERT_TRUE(GenerateLissajous(p));
    EXPECT_EQ(LastPoint, 3);
    EXPECT_EQ(LastObject, -1);

    Restart({});
    p.count = 3;
    ASSERT_TRUE(GenerateLissajous(p));
    ASSERT_EQ(LastPoint, 11);
    ASSERT_EQ(LastObject, 15);
    // Points 0 to 3 are one section and 4 to 7 the next. For example, {0, 1, 4} and {1, 4, 5}
    // together cover the quad 0, 1, 5, 4.
    const int32_t expected[8][3] = {{0, 1, 4}, {1, 4, 5}, {1, 5, 6}, {1, 6, 2},
                                    {2, 6, 7}, {2, 7, 3}, {0, 4, 7}, {0, 7, 3}};
    for (int f = 0; f < 16; ++f) {
        const PolygonRec& face = ObjectTable[f]->polygon;
        const int32_t shift = f < 8 ? 0 : 4;
        EXPECT_EQ(face.kind, OBJ_POLYGON);
        EXPECT_EQ(face.pointA, expected[f % 8][0] + shift) << f;
        EXPECT_EQ(face.pointB, expected[f % 8][1] + shift) << f;
        EXPECT_EQ(face.pointC, expected[f % 8][2] + shift) << f;
        EXPECT_EQ(face.active, 0);
    }
    // Each section's corners lie about 4 * sqrt(2) from their sample, less
    // what the whole-number coordinates take off.
    for (long k = 0; k < 3; ++k) {
        double s[3];
        ASSERT_TRUE(LissaSample(p, k, s));
        for (int c = 0; c < 4; ++c) {
            const PointRec* q = PointTable[4 * k + c];
            const double corner[3] = {q->x, q->y, q->z};
            // Truncation moves each coordinate by less than 1, so a corner can end up to sqrt(3),
            // about 1.73, from its exact place, which the 1.8 tolerance covers.
            EXPECT_NEAR(distance(corner, s), 4 * sqrt(2.0), 1.8) << k << ' ' << c;
            EXPECT_EQ(q->active, 1);
        }
    }
}

// A full table stops the curve where it is, with the box the Add tools show
// for it; only memory running out is told as such.
TEST_F(LissajousRecordsTest, AFullStoreStopsTheCurveWithOneBox)
{
    // Objects full with spheres leaves one point past the last sphere. Objects full with the tube
    // still makes all 2000 points, last index 1999, but only 10 triangles. Points full with the
    // tube makes 10 points and no triangle. Failing after 20 allocations leaves 10 points and 9
    // spheres.
    const struct {
        const char* name;
        bool spheres;
        qntest::Limits limits;
        long allocations;  // let through before one fails; -1: none fails
        int32_t lastPoint, lastObject;
        const char* box;  // the start of its text
    } cases[] = {
        {"spheres, points full", true, {3 + 10, 128000, 100}, -1, 9, 9, "Maximum Points Reached!"},
        {"spheres, objects full", true, {128000, 2 + 10, 100}, -1, 10, 9, "Maximum Objects Reached!"},
        {"tube, points full", false, {3 + 10, 128000, 100}, -1, 9, -1, "Maximum Points Reached!"},
        {"tube, objects full", false, {128000, 2 + 10, 100}, -1, 1999, 9, "Maximum Objects Reached!"},
        {"spheres, no memory", true, {}, 20, 9, 8, "Unable to Allocate memory idd_liss "},
    };
    for (const auto& c : cases) {
        Restart(c.limits);
        boxes.clear();
        LissaParams p = LISSA_DEFAULTS;
        p.spheres = c.spheres;
        {
            // The injector lives only in this block, so later allocations are unaffected. A -1 in
            // the table becomes 1000000 so that none fails.
            qntest::AllocFailure fail(c.allocations < 0 ? 1000000 : c.allocations, 1);
            ASSERT_TRUE(GenerateLissajous(p)) << c.name;
        }
        EXPECT_EQ(LastPoint, c.lastPoint) << c.name;
        EXPECT_EQ(LastObject, c.lastObject) << c.name;
        // No record refers past the points made.
        for (int32_t i = 0; i <= LastObject; ++i) {
            const ObjectRec& o = *ObjectTable[i];
            // The highest point index a record names: a sphere's centre, or the largest of a
            // triangle's three corners.
            const int32_t highest = c.spheres ? o.sphere.center
                                              : std::max({o.polygon.pointA, o.polygon.pointB, o.polygon.pointC});
            EXPECT_LE(highest, LastPoint) << c.name;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        // rfind at position 0 matches only at the start, so it returns 0 exactly when the box text
        // begins with the expected prefix.
        EXPECT_EQ(boxes.boxes()[0].text.rfind(c.box, 0), 0u) << c.name << ": " << boxes.boxes()[0].text;
    }
}

// A curve none of whose samples is a number makes nothing and says so; a
// count of no samples makes nothing, as asked.
TEST_F(LissajousRecordsTest, ACurveOfNoNumberSaysSoAndNoSamplesMakeNothing)
{
    LissaParams p = LISSA_DEFAULTS;
    p.b = 0;
    p.exponent[1] = -1;  // sin(0) to the power -1 in every y
    // Both modes must end with no points, no objects and one INFO box with the same text.
    for (bool spheres : {true, false}) {
        boxes.clear();
        p.spheres = spheres;
        EXPECT_TRUE(GenerateLissajous(p));
        EXPECT_EQ(LastPoint, -1);
        EXPECT_EQ(LastObject, -1);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "No point of the curve is a number: nothing was made!");
        EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    }
    boxes.clear();
    // A count of 0 or -5 still returns true but makes nothing and shows no box. boxes is cleared
    // once before this loop, so the empty check after it covers both counts.
    for (int16_t count : {0, -5}) {
        LissaParams none = LISSA_DEFAULTS;
        none.count = count;
        EXPECT_TRUE(GenerateLissajous(none)) << count;
        EXPECT_EQ(LastPoint, -1) << count;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LissajousRecordsTest, ManySamplesAndSamplesThatAreNoNumber)
{
    LissaParams p = LISSA_DEFAULTS;
    p.count = 5000;
    // 5000 samples make 5000 spheres, ten times the default.
    ASSERT_TRUE(GenerateLissajous(p));
    EXPECT_EQ(LastPoint, 4999);
    EXPECT_EQ(LastObject, 4999);

    // sin(0) to the power -1 is no number: that sample is left out.
    Restart({});
    p = LISSA_DEFAULTS;
    p.method = 5;
    p.exponent[2] = -1;
    p.count = 4;
    ASSERT_TRUE(GenerateLissajous(p));
    // Only the first sample is dropped, so 4 samples give 3 points. Point i holds sample i + 1,
    // with its z passed through LissaCoordinate and finite.
    ASSERT_EQ(LastPoint, 2);
    for (int32_t i = 0; i <= LastPoint; ++i) {
        double s[3];
        ASSERT_TRUE(LissaSample(p, i + 1, s));
        EXPECT_EQ(PointTable[i]->z, LissaCoordinate(s[2]));
        EXPECT_TRUE(isfinite(PointTable[i]->z));
    }
}

TEST_F(LissajousRecordsTest, NoWorkingStorageMakesNothing)
{
    LissaParams p = LISSA_DEFAULTS;
    {
        // Failing the very first allocation makes the generator return false with no point and the
        // memory box. In contrast, a failure after 20 allocations still returns true and keeps
        // what was made.
        qntest::AllocFailure fail(0, 1);
        EXPECT_FALSE(GenerateLissajous(p));
    }
    EXPECT_EQ(LastPoint, -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Unable to Allocate memory idd_liss ", 0), 0u);
}

}  // namespace
