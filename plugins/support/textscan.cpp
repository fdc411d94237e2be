#include "plugins/support/textscan.h"

#include <string.h>
#include <strings.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "plugins/support/textio.h"

size_t TextReadBlock = 0;
bool TextReadByRuntime = false;

namespace {
constexpr unsigned char CTRL_Z = 0x1A;
}  // namespace

void StartTextModeSource(TextModeSource* source, FILE* file)
{
    source->file = file;
    source->carriage = false;
    source->ended = file == nullptr;
#ifdef _WIN32
    if (file && TextReadByRuntime)
        _setmode(_fileno(file), _O_TEXT);
#endif
}

size_t ReadTextMode(TextModeSource* source, unsigned char* out, size_t size)
{
    if (TextReadByRuntime)
        return source->ended ? 0 : fread(out, 1, size, source->file);
    if (TextReadBlock > 0 && size > TextReadBlock)
        size = TextReadBlock > 2 ? TextReadBlock : 2;
    // A block may end in a CR only when the next one tells what it is; a
    // block of that one CR alone translates to nothing, so read on.
    while (!source->ended && size > 1) {
        size_t filled = 0;
        if (source->carriage)
            out[filled++] = '\r';
        const size_t read = fread(out + filled, 1, size - filled, source->file);
        if (read == 0) {
            source->ended = true;
            source->carriage = false;
            return filled;  // a CR at the very end stays
        }
        const size_t count = filled + read;
        source->carriage = false;
        // One pass in place, no library calls: most lines are short, and a
        // call per line costs more than the bytes themselves.
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            const unsigned char c = out[i];
            if (c == CTRL_Z) {
                source->ended = true;
                break;
            }
            if (c == '\r') {
                if (i + 1 == count) {
                    source->carriage = true;  // what follows it is in the next block
                    break;
                }
                if (out[i + 1] == '\n')
                    continue;
            }
            out[kept++] = c;
        }
        if (kept > 0)
            return kept;
    }
    return 0;
}

void SkipByteOrderMark(FILE* file)
{
    if (!file)
        return;
    const long start = ftell(file);
    unsigned char mark[3];
    if (fread(mark, 1, sizeof mark, file) == sizeof mark && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return;
    clearerr(file);
    if (start >= 0)
        fseek(file, start, SEEK_SET);
}

namespace {
void startScanner(TextScanner* scan, FILE* file)
{
    SkipByteOrderMark(file);
    scan->file = file;
    scan->position = 0;
    scan->length = 0;
    scan->ended = file == nullptr;
    scan->translating = false;
    scan->last = -1;
}
}  // namespace

void StartTextScanner(TextScanner* scan, FILE* file) { startScanner(scan, file); }

void StartBinaryTextScanner(TextScanner* scan, FILE* file)
{
    startScanner(scan, file);
    scan->translating = true;
    StartTextModeSource(&scan->source, file);
}

bool RefillTextScanner(TextScanner* scan)
{
    if (scan->ended)
        return false;
    scan->position = 0;
    scan->length = scan->translating ? ReadTextMode(&scan->source, scan->buffer, sizeof scan->buffer)
                                     : fread(scan->buffer, 1, sizeof scan->buffer, scan->file);
    if (scan->length == 0)
        scan->ended = true;
    else
        scan->last = scan->buffer[scan->length - 1];
    return scan->length > 0;
}

// Both scans below run through the buffer a block at a time rather than a
// character at a time: the same characters are taken, far fewer calls.
bool ScanToken(TextScanner* scan, char* token, size_t size, size_t* length)
{
    size_t whole = 0;
    for (bool blanks = true;;) {
        if (scan->position == scan->length && !RefillTextScanner(scan))
            break;
        const unsigned char* start = scan->buffer + scan->position;
        const unsigned char* end = scan->buffer + scan->length;
        const unsigned char* p = start;
        if (blanks) {
            while (p < end && IsTextSpace(*p))
                ++p;
            scan->position += size_t(p - start);
            if (p == end)
                continue;
            blanks = false;
            start = p;
        }
        while (p < end && !IsTextSpace(*p))
            ++p;
        const size_t run = size_t(p - start);
        for (size_t i = whole; i + 1 < size && i < whole + run; ++i)
            token[i] = char(start[i - whole]);
        whole += run;
        scan->position += run;
        if (p < end)
            break;
    }
    if (size > 0)
        token[whole < size ? whole : size - 1] = '\0';
    *length = whole;
    return whole > 0;
}

void ScanRestOfLine(TextScanner* scan, char* text, size_t size, size_t* length)
{
    size_t whole = 0;
    for (;;) {
        if (scan->position == scan->length && !RefillTextScanner(scan))
            break;
        const unsigned char* start = scan->buffer + scan->position;
        const size_t available = scan->length - scan->position;
        size_t run = 0;
        while (run < available && start[run] != '\n' && start[run] != '\r')
            ++run;
        if (text)
            for (size_t i = whole; i + 1 < size && i < whole + run; ++i)
                text[i] = char(start[i - whole]);
        whole += run;
        scan->position += run;
        if (run < available) {
            TakeLineEnd(scan, NextChar(scan));
            break;
        }
    }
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

namespace {

bool endsLine(int c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool TextEndsInsideLine(const TextScanner* scan) { return scan->last != -1 && !endsLine(scan->last); }

bool TextEndsInsideLine(FILE* file)
{
    if (!file || fseek(file, -1, SEEK_END) != 0)
        return false;
    const int c = fgetc(file);
    return c != EOF && !endsLine(c);
}
