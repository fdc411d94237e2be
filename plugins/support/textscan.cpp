#include "plugins/support/textscan.h"

#include <string.h>
#include <strings.h>

#include "plugins/support/textio.h"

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

bool ParseLeadingNumber(const char* token, size_t length, double* value)
{
    const size_t kept = strlen(token);
    // What the library conversions read as an infinity or NaN is no number.
    const char* word = token + (*token == '+' || *token == '-' ? 1 : 0);
    if (strncasecmp(word, "inf", 3) == 0 || strncasecmp(word, "nan", 3) == 0)
        return false;
    const char* end = token + MatchDecimal(token);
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
    return ConvertDecimal(number, size, value);
}

bool ParseNumber(const char* token, size_t length, double* value)
{
    // The token must be whole: not cut by its buffer, no NUL inside.
    if (length == 0 || strlen(token) != length)
        return false;
    const size_t size = MatchDecimal(token);
    return size > 0 && token[size] == '\0' && ConvertDecimal(token, size, value);
}

bool TextEndsInsideLine(FILE* file)
{
    if (!file || fseek(file, -1, SEEK_END) != 0)
        return false;
    const int c = fgetc(file);
    return c != EOF && c != '\n' && c != '\r' && c != '\v' && c != '\f';
}
