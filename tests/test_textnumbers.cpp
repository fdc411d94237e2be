// The number conversions that the text readers share: single precision
// rounds exactly as the C library's strtof does, for every decimal form a
// file may hold.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "plugins/support/textio.h"

namespace {

uint32_t bitsOf(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the library makes of the decimal number at the start of `text`.
float libraryValue(const std::string& text) { return strtof(text.c_str(), nullptr); }

void expectLikeLibrary(const std::string& text)
{
    std::string copy = text;
    float value = -12345.0f;
    if (!isfinite(libraryValue(text))) {
        // Beyond the float range: no number, and nothing stored.
        EXPECT_EQ(ScanSingle(&copy[0], &value), 0u) << text;
        EXPECT_EQ(value, -12345.0f) << text;
        return;
    }
    ASSERT_EQ(ScanSingle(&copy[0], &value), MatchDecimal(text.c_str())) << text;
    EXPECT_EQ(bitsOf(value), bitsOf(libraryValue(text))) << text << ": " << value << " against "
                                                          << libraryValue(text);
    EXPECT_EQ(copy, text);  // put back as it was
}

// Numbers that sit on or next to a halfway point between two floats, at
// the ends of the float range, and in the usual file forms.
TEST(SingleNumbers, TrickyCasesRoundAsTheLibraryDoes)
{
    const char* const cases[] = {
        "16777217",          // halfway between 16777216 and 16777218: to even
        "16777219",          // halfway: to even, upwards
        "16777217.000001",   // just above halfway
        "16777216.999999",   // just below halfway
        "0.1", "-0.1", "0.3", "1e-5", "3.4028234e38", "3.4028236e38", "3.40282357e38",
        "1.17549435e-38", "1.1754942e-38", "1e-45", "7e-46", "-0", "0.000000", "-0.000000",
        "123456789012345", "1234567890123456789", "9.999999e20", "4.7223665e21",
        "0.50000006", "0.50000003", "1.00000006", "-98.765432", "37.123456", "1e22", "1e23",
        "2.5e-22", "8388608.5", "8388609.5", "33554431", "33554433", "100.0000005",
        // Not halfway, but their nearest doubles are: rounding through a
        // double would round them twice.
        "544920825632289e-18", "922984733581543e-13", "754384345782455e-19", "625588633120060e-16",
        "796211278066039e-17",
    };
    for (const char* text : cases)
        expectLikeLibrary(text);
}

// Numbers written as programs write them, with six decimals, and with
// exponents, over a wide range: every one as the library rounds it.
TEST(SingleNumbers, ManyFileNumbersRoundAsTheLibraryDoes)
{
    unsigned seed = 20261216;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 4;
    };
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        const unsigned digits = next() % 100000000u;
        switch (i % 4) {
        case 0: snprintf(text, sizeof text, "%s%u.%06u", next() % 2 ? "-" : "", next() % 1000, digits % 1000000); break;
        case 1: snprintf(text, sizeof text, "%u", digits); break;
        case 2: snprintf(text, sizeof text, "%u.%ue%d", digits % 10, digits, int(next() % 60) - 30); break;
        default:
            // Halfway points of floats printed in full: they end up exactly
            // halfway once converted.
            snprintf(text, sizeof text, "%.1f", (double(next() % (1u << 24)) + 0.5) * 2.0 * (1 << (i % 8)));
            break;
        }
        expectLikeLibrary(text);
        if (HasFailure())
            return;
    }
}

}  // namespace
