// Reading text scene files: a buffered character source over an open file,
// and tokens and line rests read whole but kept only up to the size of the
// caller's buffer, so no line or token of any length can overrun a field or
// be taken for two. Numbers are parsed as the "C" locale writes them.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

constexpr int TEXT_END = -1;

// A file opened in binary, handed on as the C runtime's text mode hands it
// on: CR LF becomes LF, any other CR stays, and the text ends at the first
// Ctrl-Z (0x1A). Translated here in large blocks, since the runtime's own
// text mode costs a large part of a text load.
struct TextModeSource {
    FILE* file;
    bool carriage;  // a CR ended the last block: whether LF follows is not known yet
    bool ended;
};
void StartTextModeSource(TextModeSource* source, FILE* file);
// Up to `size` (at least 2) characters of the text into `out`; 0 only at
// its end.
size_t ReadTextMode(TextModeSource* source, unsigned char* out, size_t size);

// How the text files are read, for the tests: the bytes asked of the file at
// a time (0: as many as the buffer holds), and whether the runtime's own text
// mode reads them instead, as the reference that the translation must match.
extern size_t TextReadBlock;
extern bool TextReadByRuntime;

struct TextScanner {
    FILE* file;
    size_t position;
    size_t length;
    bool ended;
    bool translating;  // `file` is open in binary: `source` reads it
    int last;          // the last character of the text read so far, -1 before any
    TextModeSource source;
    unsigned char buffer[1 << 15];
};

// A UTF-8 byte order mark at the file's position (Windows editors save text
// with one) is passed over: it is no part of the text. Any other start is
// left to be read.
void SkipByteOrderMark(FILE* file);

// For a file opened as text ("r").
void StartTextScanner(TextScanner* scan, FILE* file);
// For a file opened in binary ("rb"): read as text mode would read it.
// Both pass over a byte order mark.
void StartBinaryTextScanner(TextScanner* scan, FILE* file);
// Reads the next block of the file; false when nothing is left (a read error
// ends the text like its end does).
bool RefillTextScanner(TextScanner* scan);

// The next character without taking it, or TEXT_END.
inline int PeekChar(TextScanner* scan)
{
    if (scan->position == scan->length && !RefillTextScanner(scan))
        return TEXT_END;
    return scan->buffer[scan->position];
}

inline int NextChar(TextScanner* scan)
{
    const int c = PeekChar(scan);
    if (c != TEXT_END)
        ++scan->position;
    return c;
}

// Called with the character just taken: true when it ends a line. A line
// end is one LF or one CR, with the other of the two taken along when it
// comes right after: LF, CR LF, LF CR (which some converters leave) and a
// CR alone (old Macintosh text) are each one line end. Two of the same are
// two line ends with an empty line between: LF LF, CR CR, and so LF CR LF
// and CR LF CR too. The text is what text mode hands on, where the bytes
// CR LF are already LF: the bytes CR CR LF come here as CR LF, one line
// end, and the bytes CR LF CR as LF CR, one (a CR LF and then a CR alone,
// two kinds of line end that no file holds both of).
inline bool TakeLineEnd(TextScanner* scan, int c)
{
    if (c != '\n' && c != '\r')
        return false;
    if (PeekChar(scan) == (c == '\n' ? '\r' : '\n'))
        ++scan->position;
    return true;
}

// Whitespace as the "C" locale's isspace sees it.
inline bool IsTextSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// A letter of the "C" locale: A-Z, a-z.
inline bool IsTextLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Skips whitespace, line ends included, then reads the next token up to the
// whitespace after it, which is left unread. The token is kept NUL-terminated
// and cut to `size` - 1 characters; `*length` is its whole length. False at
// the end of the text, with an empty token.
bool ScanToken(TextScanner* scan, char* token, size_t size, size_t* length);

// Reads the rest of the current line and its line end (as TakeLineEnd reads
// it). Keeps the text before the line end NUL-terminated and cut to `size` - 1
// characters (none when `text` is null); `*length` (if given) is the whole
// length kept or not.
void ScanRestOfLine(TextScanner* scan, char* text, size_t size, size_t* length);

// The number at the start of a token in the "C" locale's decimal or exponent
// form, 0 when it starts with none (the usual decimal conversion); false
// when it is not finite, is spelled as an infinity or a NaN, or may have
// been cut by the token's buffer.
bool ParseLeadingNumber(const char* token, size_t length, double* value);

// A whole token that is a finite number in the "C" locale's decimal or
// exponent form.
bool ParseNumber(const char* token, size_t length, double* value);

// Whether a text file that has been read to its end stops inside a line:
// its last character is no line end. Where every writer of a format ends its
// lines, that is a file cut short. A file that cannot be positioned, is
// empty, or ends in a character that the reading took for its end (a DOS end
// mark) counts as ending a line.
bool TextEndsInsideLine(FILE* file);
// The same for the text a scanner has read to its end, as text mode reads it
// (up to a DOS end mark).
bool TextEndsInsideLine(const TextScanner* scan);
