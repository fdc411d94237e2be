#include "plugins/support/textio.h"

#include <float.h>
#include <math.h>
#include <string.h>
#include <stdarg.h>
#include <stdlib.h>

#include <charconv>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t digits(const char* text)
{
    size_t n = 0;
    while (isDigit(text[n]))
        ++n;
    return n;
}

// The value of a decimal number of at most 15 significant digits and a
// small power of ten: both are exact doubles, so one multiplication or
// division rounds correctly, as strtod would, at a fraction of its cost.
// `end` is where the number as MatchDecimal matched it ends.
bool convertShort(const char* text, const char* end, double* value)
{
    static const double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    uint64_t mantissa = 0;
    int significant = 0;
    int scale = 0;  // the power of ten that the mantissa is short of
    for (; p < end && isDigit(*p); ++p) {
        if (mantissa == 0 && *p == '0')
            continue;
        mantissa = mantissa * 10 + uint64_t(*p - '0');
        ++significant;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            --scale;
            if (mantissa == 0 && *p == '0')
                continue;
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            ++significant;
            if (significant > 15)
                return false;
        }
    }
    if (significant > 15)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool down = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        int exponent = 0;
        for (; p < end; ++p) {
            exponent = exponent * 10 + (*p - '0');
            if (exponent > 400)
                return false;
        }
        scale += down ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22)
        return false;
    double number = double(mantissa);
    number = scale < 0 ? number / powers[-scale] : number * powers[scale];
    *value = negative ? -number : number;
    return true;
}

// The same number rounded once to single precision, as strtof rounds it.
// The double above is the exact value rounded once; rounding it again to a
// float gives the float nearest to the exact value unless the double fell
// exactly halfway between two floats, or outside the normal float range:
// those few are left to the library.
bool convertShortSingle(const char* text, const char* end, float* value)
{
    double number;
    if (!convertShort(text, end, &number))
        return false;
    const double magnitude = fabs(number);
    if (magnitude != 0 && (magnitude < double(FLT_MIN) || magnitude > double(FLT_MAX)))
        return false;
    uint64_t bits;
    memcpy(&bits, &number, sizeof bits);
    // A double has 29 significand bits more than a float: the halfway
    // point has exactly the highest of them set.
    constexpr uint64_t LOW_BITS = (uint64_t(1) << 29) - 1;
    if ((bits & LOW_BITS) == uint64_t(1) << 28)
        return false;
    *value = float(number);
    return true;
}

}  // namespace

size_t MatchDecimal(const char* text)
{
    size_t n = 0;
    if (text[n] == '+' || text[n] == '-')
        ++n;
    const size_t whole = digits(text + n);
    n += whole;
    size_t fraction = 0;
    if (text[n] == '.') {
        fraction = digits(text + n + 1);
        if (whole == 0 && fraction == 0)
            return 0;
        n += 1 + fraction;
    } else if (whole == 0) {
        return 0;
    }
    if (text[n] == 'e' || text[n] == 'E') {
        size_t e = n + 1;
        if (text[e] == '+' || text[e] == '-')
            ++e;
        const size_t exponent = digits(text + e);
        if (exponent > 0)
            n = e + exponent;
    }
    return n;
}

bool ConvertDecimal(const char* text, size_t length, double* value)
{
    const char* end = text + length;
    if (convertShort(text, end, value))
        return true;
    char* stop = nullptr;
    const double number = strtod(text, &stop);
    if (stop != end || !isfinite(number))
        return false;
    *value = number;
    return true;
}

// Only the matched characters reach the conversion, so that hexadecimal,
// "inf" and "nan" forms are never taken as numbers.
size_t ScanSingle(char* text, float* value)
{
    const size_t length = MatchDecimal(text);
    if (length == 0)
        return 0;
    float converted;
    if (!convertShortSingle(text, text + length, &converted)) {
        const char kept = text[length];
        text[length] = '\0';
        // Straight to single precision: through a double it could round twice.
        converted = strtof(text, nullptr);
        text[length] = kept;
    }
    if (!isfinite(converted))
        return 0;
    *value = converted;
    return length;
}

size_t ScanDouble(char* text, double* value)
{
    const size_t length = MatchDecimal(text);
    if (length == 0)
        return 0;
    const char kept = text[length];
    text[length] = '\0';
    const bool converted = ConvertDecimal(text, length, value);
    text[length] = kept;
    return converted ? length : 0;
}

size_t ScanInteger(const char* text, int64_t* value)
{
    size_t n = 0;
    bool negative = false;
    if (text[n] == '+' || text[n] == '-')
        negative = text[n++] == '-';
    const size_t count = digits(text + n);
    if (count == 0)
        return 0;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (size_t i = 0; i < count; ++i) {
        const unsigned digit = unsigned(text[n + i] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    *value = negative ? (magnitude > uint64_t(INT64_MAX) ? INT64_MIN : -int64_t(magnitude)) : int64_t(magnitude);
    return n + count;
}

namespace {

// Lays out `digits` (`count` significant digits, no trailing zeros) times
// ten to the `exponent` the way "%.<precision>g" lays out its digits: the
// exponent form below 1e-4 and from 1e<precision> on, with a sign and at
// least two exponent digits; trailing zeros dropped. Answers and stores
// like snprintf.
int layOutDigits(char* out, size_t size, bool negative, const char* digits, int count, int exponent, int precision)
{
    char text[48];
    int n = 0;
    if (negative)
        text[n++] = '-';
    if (exponent < -4 || exponent >= precision) {
        text[n++] = digits[0];
        if (count > 1) {
            text[n++] = '.';
            for (int i = 1; i < count; ++i)
                text[n++] = digits[i];
        }
        text[n++] = 'e';
        text[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100)
            text[n++] = char('0' + magnitude / 100);
        text[n++] = char('0' + magnitude / 10 % 10);
        text[n++] = char('0' + magnitude % 10);
    } else if (exponent < 0) {
        text[n++] = '0';
        text[n++] = '.';
        for (int i = -1; i > exponent; --i)
            text[n++] = '0';
        for (int i = 0; i < count; ++i)
            text[n++] = digits[i];
    } else {
        for (int i = 0; i <= exponent; ++i)
            text[n++] = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            text[n++] = '.';
            for (int i = exponent + 1; i < count; ++i)
                text[n++] = digits[i];
        }
    }
    if (size > 0) {
        const size_t kept = size_t(n) < size ? size_t(n) : size - 1;
        memcpy(out, text, kept);
        out[kept] = '\0';
    }
    return n;
}

// The shortest digits that read back as `value` (a finite double, or a
// float when `single`), laid out as "%.<precision>g" would lay them out,
// where precision is `shortPrecision` when that many digits suffice and
// `longPrecision` otherwise. printf finds them only by printing at each
// length and reading back; std::to_chars finds them directly.
int formatShortest(char* out, size_t size, double value, bool single, int shortPrecision, int longPrecision)
{
    char scientific[48];
    const std::to_chars_result made =
        single ? std::to_chars(scientific, scientific + sizeof scientific, float(value), std::chars_format::scientific)
               : std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    // d[.ddd]e(+|-)xx, with a leading '-' for a negative value or -0.
    const char* p = scientific;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int count = 0;
    for (; p < made.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    const bool down = p + 1 < made.ptr && p[1] == '-';
    for (p += 2; p < made.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (down)
        exponent = -exponent;
    return layOutDigits(out, size, negative, digits, count, exponent,
                        count <= shortPrecision ? shortPrecision : longPrecision);
}

}  // namespace

int FormatShortestDouble(char* out, size_t size, double value, int precision)
{
    if (!isfinite(value))
        return snprintf(out, size, "%.17g", value);
    return formatShortest(out, size, value, false, precision, 17);
}

int FormatSingle(char* out, size_t size, double value)
{
    return formatShortest(out, size, FitsSingle(value) ? value : 0.0, true, 9, 9);
}

bool SinglesFit(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!FitsSingle(values[i]))
            return false;
    return true;
}

int FormatDouble(char* out, size_t size, double value)
{
    return formatShortest(out, size, isfinite(value) ? value : 0.0, false, 17, 17);
}

int FormatSixDecimals(char* out, size_t size, double value)
{
    if (!isfinite(value))
        return snprintf(out, size, "%f", value);
    char text[330];  // the widest double: 309 digits, a sign, a point and six decimals
    const std::to_chars_result made =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    const size_t length = size_t(made.ptr - text);
    if (size > 0) {
        const size_t kept = length < size ? length : size - 1;
        memcpy(out, text, kept);
        out[kept] = '\0';
    }
    return int(length);
}

void StartText(TextOut* out, SafeFile* file)
{
    out->file = file;
    out->used = 0;
}

void FlushText(TextOut* out)
{
    WriteSafe(out->file, out->buffer, out->used);
    out->used = 0;
}

void PutText(TextOut* out, const char* format, ...)
{
    constexpr size_t LONGEST = 1024;
    if (sizeof out->buffer - out->used < LONGEST)
        FlushText(out);
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(out->buffer + out->used, LONGEST, format, args);
    va_end(args);
    if (length > 0)
        out->used += size_t(length) < LONGEST ? size_t(length) : LONGEST - 1;
}

void PutSingles(TextOut* out, const double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        char number[40];
        FormatSingle(number, sizeof number, values[i]);
        PutText(out, " %s", number);
    }
}

void PutDoubles(TextOut* out, const double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        char number[40];
        FormatDouble(number, sizeof number, values[i]);
        PutText(out, " %s", number);
    }
}

namespace {
// The buffer and its safe file live and die together.
struct TextSave {
    TextOut out;
    SafeFile file;
};
}  // namespace

TextOut* BeginTextSave(const PluginHost* host, const char* path)
{
    TextSave* save = static_cast<TextSave*>(malloc(sizeof(TextSave)));
    if (!save) {
        ShowWriteFailed(host, path);
        return nullptr;
    }
    if (!OpenSafeFile(&save->file, path)) {
        free(save);
        ShowCantCreate(host, path);
        return nullptr;
    }
    StartText(&save->out, &save->file);
    return &save->out;
}

bool EndTextSave(const PluginHost* host, const char* path, TextOut* out)
{
    TextSave* save = reinterpret_cast<TextSave*>(out);  // `out` is its first member
    FlushText(out);
    const bool ok = CommitSafeFile(&save->file);
    free(save);
    if (!ok)
        ShowWriteFailed(host, path);
    return ok;
}
