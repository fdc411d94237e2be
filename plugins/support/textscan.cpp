#include "plugins/support/textscan.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

void StartTextScanner(TextScanner* scan, FILE* file)
{
    scan->file = file;
    scan->position = 0;
    scan->length = 0;
    scan->ended = file == nullptr;
}

bool RefillTextScanner(TextScanner* scan)
{
    if (scan->ended)
        return false;
    scan->position = 0;
    scan->length = fread(scan->buffer, 1, sizeof scan->buffer, scan->file);
    if (scan->length == 0)
        scan->ended = true;
    return scan->length > 0;
}

bool ScanToken(TextScanner* scan, char* token, size_t size, size_t* length)
{
    int c = PeekChar(scan);
    while (c != TEXT_END && IsTextSpace(c)) {
        ++scan->position;
        c = PeekChar(scan);
    }
    size_t whole = 0;
    while (c != TEXT_END && !IsTextSpace(c)) {
        if (whole + 1 < size)
            token[whole] = char(c);
        ++whole;
        ++scan->position;
        c = PeekChar(scan);
    }
    if (size > 0)
        token[whole < size ? whole : size - 1] = '\0';
    *length = whole;
    return whole > 0;
}

void ScanRestOfLine(TextScanner* scan, char* text, size_t size, size_t* length)
{
    size_t whole = 0;
    bool carriageReturn = false;  // the last character kept or counted was a CR
    for (int c = NextChar(scan); c != TEXT_END && c != '\n'; c = NextChar(scan)) {
        if (text && whole + 1 < size)
            text[whole] = char(c);
        ++whole;
        carriageReturn = c == '\r';
    }
    // A CR before the line end belongs to the line end.
    if (carriageReturn)
        --whole;
    if (text && size > 0)
        text[whole < size ? whole : size - 1] = '\0';
    if (length)
        *length = whole;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the longest decimal number at the start of `text`, or `text`
// itself when there is none. Only this form is handed to strtod, which would
// also take "inf", "nan" and hexadecimal numbers.
const char* decimalEnd(const char* text)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    size_t digits = 0;
    for (; isDigit(*p); ++p)
        ++digits;
    if (*p == '.')
        for (++p; isDigit(*p); ++p)
            ++digits;
    if (digits == 0)
        return text;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (isDigit(*exponent)) {
            while (isDigit(*exponent))
                ++exponent;
            p = exponent;
        }
    }
    return p;
}

// The value of a decimal number of at most 15 significant digits and a
// small power of ten: both are exact doubles, so one multiplication or
// division rounds correctly, as strtod would, at a fraction of its cost.
bool convertShort(const char* text, const char* end, double* value)
{
    static const double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;  // the power of ten that the mantissa is short of
    for (; p < end && isDigit(*p); ++p) {
        if (mantissa == 0 && *p == '0')
            continue;
        mantissa = mantissa * 10 + uint64_t(*p - '0');
        ++digits;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            --scale;
            if (mantissa == 0 && *p == '0')
                continue;
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            ++digits;
            if (digits > 15)
                return false;
        }
    }
    if (digits > 15)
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

bool convert(const char* text, const char* end, double* value)
{
    if (convertShort(text, end, value))
        return true;
    char* stop = nullptr;
    const double number = strtod(text, &stop);
    if (stop != end || !isfinite(number))
        return false;
    *value = number;
    return true;
}

}  // namespace

bool ParseLeadingNumber(const char* token, size_t length, double* value)
{
    const size_t kept = strlen(token);
    // What the library conversions read as an infinity or NaN is no number.
    const char* word = token + (*token == '+' || *token == '-' ? 1 : 0);
    if (strncasecmp(word, "inf", 3) == 0 || strncasecmp(word, "nan", 3) == 0)
        return false;
    const char* end = decimalEnd(token);
    if (end == token) {
        *value = 0.0;
        return true;
    }
    // A number that runs to the end of what was kept may go on past it.
    if (size_t(end - token) == kept && kept < length)
        return false;
    char number[512];
    const size_t size = size_t(end - token);
    if (size >= sizeof number)
        return false;
    memcpy(number, token, size);
    number[size] = '\0';
    return convert(number, number + size, value);
}

bool ParseNumber(const char* token, size_t length, double* value)
{
    // The token must be whole: not cut by its buffer, no NUL inside.
    if (length == 0 || strlen(token) != length)
        return false;
    const char* end = decimalEnd(token);
    return end != token && *end == '\0' && convert(token, end, value);
}
