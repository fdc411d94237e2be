// How the text writers print numbers: in the fewest significant digits that
// read back as the same value, laid out as the printf forms they replaced
// lay out their digits, so that a number those forms already printed in the
// fewest digits keeps its text byte for byte.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/support/textio.h"

namespace {

// The forms the writers printed before: "%.17g" of a double, "%.9g" of a
// single, and for DXF "%.15g" unless it fails to read back, then "%.17g".
std::string printed(const char* format, double value)
{
    char text[400];
    snprintf(text, sizeof text, format, value);
    return text;
}
std::string oldDouble(double value) { return printed("%.17g", value); }
std::string oldSingle(double value) { return printed("%.9g", double(float(value))); }
std::string oldDxf(double value)
{
    const std::string short15 = printed("%.15g", value);
    const double back = strtod(short15.c_str(), nullptr);
    return back == value && signbit(back) == signbit(value) ? short15 : oldDouble(value);
}

std::string newDouble(double value)
{
    char text[64];
    const int length = FormatDouble(text, sizeof text, value);
    EXPECT_EQ(size_t(length), strlen(text));
    return text;
}
std::string newSingle(double value)
{
    char text[64];
    const int length = FormatSingle(text, sizeof text, value);
    EXPECT_EQ(size_t(length), strlen(text));
    return text;
}
std::string newDxf(double value)
{
    char text[64];
    const int length = FormatShortestDouble(text, sizeof text, value, 15);
    EXPECT_EQ(size_t(length), strlen(text));
    return text;
}

// The significant digits of a printed number, without leading or trailing
// zeros.
std::string significand(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c == 'e')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

bool sameBits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }

// Every check of one value: each new text reads back exactly (through the
// readers' own conversion and through the C library's), has no more digits
// than the old, and is the old text wherever the old had no more digits
// than needed.
void checkValue(double value)
{
    SCOPED_TRACE(printed("%a", value));
    const std::string d = newDouble(value);
    double back = -1;
    ASSERT_TRUE(ConvertDecimal(d.c_str(), d.size(), &back)) << d;
    EXPECT_TRUE(sameBits(back, value)) << d;
    EXPECT_TRUE(sameBits(strtod(d.c_str(), nullptr), value)) << d;
    EXPECT_EQ(MatchDecimal(d.c_str()), d.size()) << d;
    const std::string old = oldDouble(value);
    EXPECT_LE(significand(d).size(), significand(old).size()) << d << " against " << old;
    if (significand(d).size() == significand(old).size()) {
        EXPECT_EQ(d, old);
    }

    const std::string x = newDxf(value);
    EXPECT_TRUE(sameBits(strtod(x.c_str(), nullptr), value)) << x;
    const std::string oldX = oldDxf(value);
    EXPECT_LE(significand(x).size(), significand(oldX).size()) << x << " against " << oldX;
    if (significand(x).size() == significand(oldX).size()) {
        EXPECT_EQ(x, oldX);
    }

    if (FitsSingle(value)) {
        const std::string s = newSingle(value);
        float single = -1;
        std::string copy = s;
        ASSERT_EQ(ScanSingle(&copy[0], &single), s.size()) << s;
        EXPECT_TRUE(sameBits(single, float(value))) << s;
        EXPECT_TRUE(sameBits(strtof(s.c_str(), nullptr), float(value))) << s;
        const std::string oldS = oldSingle(value);
        EXPECT_LE(significand(s).size(), significand(oldS).size()) << s << " against " << oldS;
        if (significand(s).size() == significand(oldS).size()) {
            EXPECT_EQ(s, oldS);
        }
    }
}

struct Awkward {
    double value;
    const char* asDouble;  // FormatDouble
    const char* asDxf;     // FormatShortestDouble, as DXF writes
    const char* asSingle;  // FormatSingle
};

// What each formatter writes. Where it differs from the old form, the old
// printed more digits than the value needs.
const Awkward AWKWARD[] = {
    {0.0, "0", "0", "0"},
    {-0.0, "-0", "-0", "-0"},
    {1.0, "1", "1", "1"},
    {-2.5, "-2.5", "-2.5", "-2.5"},
    {0.1, "0.1", "0.1", "0.1"},
    {0.3333333333333333, "0.3333333333333333", "0.3333333333333333", "0.33333334"},
    {0.6666666666666666, "0.6666666666666666", "0.6666666666666666", "0.6666667"},
    {1e-05, "1e-05", "1e-05", "1e-05"},
    {0.0001, "0.0001", "0.0001", "0.0001"},
    {0.00015, "0.00015", "0.00015", "0.00015"},
    {9.9999e-05, "9.9999e-05", "9.9999e-05", "9.9999e-05"},
    {1e+21, "1e+21", "1e+21", "1e+21"},
    {1000000000000000.0, "1000000000000000", "1e+15", "1e+15"},
    {1e+16, "10000000000000000", "1e+16", "1e+16"},
    {1e+17, "1e+17", "1e+17", "1e+17"},
    {1.2345678901234568e+17, "1.2345678901234568e+17", "1.2345678901234568e+17", "1.2345679e+17"},
    {1234567890123456.0, "1234567890123456", "1234567890123456", "1.234568e+15"},
    {1.234567890123456e+16, "12345678901234560", "12345678901234560", "1.2345678e+16"},
    {123456789.0, "123456789", "123456789", "123456790"},
    {100000000.0, "100000000", "100000000", "100000000"},
    {1000000000.0, "1000000000", "1000000000", "1e+09"},
    {16777216.0, "16777216", "16777216", "16777216"},
    {1.7976931348623157e+308, "1.7976931348623157e+308", "1.7976931348623157e+308", nullptr},
    {-1.7976931348623157e+308, "-1.7976931348623157e+308", "-1.7976931348623157e+308", nullptr},
    {2.2250738585072014e-308, "2.2250738585072014e-308", "2.2250738585072014e-308", "0"},
    {5e-324, "5e-324", "5e-324", "0"},
    {2.225073858507201e-308, "2.225073858507201e-308", "2.225073858507201e-308", "0"},
    {3.4028234663852886e+38, "3.4028234663852886e+38", "3.4028234663852886e+38", "3.4028235e+38"},
    {1.1754943508222875e-38, "1.1754943508222875e-38", "1.1754943508222875e-38", "1.1754944e-38"},
    {1.401298464324817e-45, "1.401298464324817e-45", "1.401298464324817e-45", "1e-45"},
    {0.30000000000000004, "0.30000000000000004", "0.30000000000000004", "0.3"},
    {1.5e-323, "1.5e-323", "1.5e-323", "0"},
    {-123.456, "-123.456", "-123.456", "-123.456"},
};

TEST(NumberText, AwkwardValuesAsEachFormatterWritesThem)
{
    for (const Awkward& c : AWKWARD) {
        SCOPED_TRACE(c.asDouble);
        EXPECT_EQ(newDouble(c.value), c.asDouble);
        EXPECT_EQ(newDxf(c.value), c.asDxf);
        if (c.asSingle) {
            EXPECT_EQ(newSingle(c.value), c.asSingle);
        }
        checkValue(c.value);
    }
}

// Just below and above each switch between the fixed and the exponent form,
// and around powers of ten where the digits carry.
TEST(NumberText, AroundTheSwitchBetweenFixedAndExponentForm)
{
    for (int exponent = -8; exponent <= 20; ++exponent) {
        const double power = pow(10.0, exponent);
        double below = power, above = power;
        for (int step = 0; step < 3; ++step) {
            below = nextafter(below, 0.0);
            above = nextafter(above, INFINITY);
            checkValue(below);
            checkValue(above);
            checkValue(-below);
        }
        checkValue(power);
        checkValue(double(float(power)));
        checkValue(nextafter(double(float(power)), 0.0));
    }
}

// Values of every size and digit count: random bit patterns, short decimals
// and floats widened to doubles.
TEST(NumberText, EveryValueReadsBackAndKeepsItsTextWhereItWasShortest)
{
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double value;
        memcpy(&value, &bits, sizeof value);
        if (!isfinite(value))
            continue;
        checkValue(value);
        char decimal[32];
        snprintf(decimal, sizeof decimal, "%lld.%llde%d", (long long)(random() % 100000) - 50000,
                 (long long)(random() % 1000), int(random() % 60) - 30);
        checkValue(strtod(decimal, nullptr));
        uint32_t singleBits = uint32_t(random());
        float single;
        memcpy(&single, &singleBits, sizeof single);
        if (isfinite(single))
            checkValue(double(single));
    }
}

// Not finite, or beyond single precision: 0, as before.
TEST(NumberText, ValuesThatCannotBeWrittenBecomeZero)
{
    EXPECT_EQ(newDouble(NAN), "0");
    EXPECT_EQ(newDouble(-INFINITY), "0");
    EXPECT_EQ(newSingle(1e39), "0");
    EXPECT_EQ(newSingle(NAN), "0");
    EXPECT_EQ(newDxf(INFINITY), oldDxf(INFINITY));
}

// A buffer too short is filled as snprintf fills it, and the whole length
// answered.
TEST(NumberText, AShortBufferIsCutAsSnprintfCutsIt)
{
    char text[6] = "#####";
    EXPECT_EQ(FormatDouble(text, sizeof text, 1.0 / 3), 18);
    EXPECT_STREQ(text, "0.333");
    EXPECT_EQ(FormatSingle(text, 1, 0.1), 3);
    EXPECT_STREQ(text, "");
}

// TART writes "%f": the same text, ties (exact halves of the sixth
// decimal) to even as printf rounds them, whole digits of the largest values.
TEST(NumberText, SixDecimalsAsPrintfWritesThem)
{
    std::vector<double> values = {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 0.0078125, 0.0234375, -0.0390625,
                                  0.0000005, 0.0000015, 0.9999995, 999999.9999995, 1e-7, -1e-7, 1e15, 1e21,
                                  123456789012345678.0, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, double(FLT_MAX)};
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        uint64_t bits = random();
        double value;
        memcpy(&value, &bits, sizeof value);
        if (isfinite(value))
            values.push_back(value);
        values.push_back(double(int64_t(random() % 2000000001) - 1000000000) / 128.0);  // exact ties
        values.push_back(double(int64_t(random() % 20000001) - 10000000) / 1000.0 * 37.0);
    }
    for (double value : values) {
        char text[400];
        const int length = FormatSixDecimals(text, sizeof text, value);
        ASSERT_EQ(std::string(text), printed("%f", value)) << printed("%a", value);
        EXPECT_EQ(size_t(length), strlen(text));
    }
}

}  // namespace
