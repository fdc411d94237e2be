#include "plugins/support/textio.h"

#include <math.h>
#include <stdarg.h>
#include <stdlib.h>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t digits(const char* text)
{
    size_t n = 0;
    while (isDigit(text[n]))
        ++n;
    return n;
}

// The C library's own conversion on exactly the matched characters, so
// that hexadecimal, "inf" and "nan" forms are never taken as numbers.
template <typename T, typename Convert>
size_t scan(char* text, T* value, Convert convert)
{
    const size_t length = MatchDecimal(text);
    if (length == 0)
        return 0;
    const char kept = text[length];
    text[length] = '\0';
    const T converted = convert(text);
    text[length] = kept;
    if (!isfinite(converted))
        return 0;
    *value = converted;
    return length;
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

size_t ScanSingle(char* text, float* value)
{
    return scan(text, value, [](const char* t) { return strtof(t, nullptr); });
}

size_t ScanDouble(char* text, double* value)
{
    return scan(text, value, [](const char* t) { return strtod(t, nullptr); });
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

int FormatSingle(char* out, size_t size, double value)
{
    const float single = float(value);
    return snprintf(out, size, "%.9g", isfinite(single) ? double(single) : 0.0);
}

int FormatDouble(char* out, size_t size, double value)
{
    return snprintf(out, size, "%.17g", isfinite(value) ? value : 0.0);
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
