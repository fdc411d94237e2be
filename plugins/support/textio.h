// Numbers in text scene files, read and written in the "C" locale whatever
// the user's settings: the decimal forms that formatted input accepts, and
// printed with enough digits to come back exactly. A buffered writer for
// line-oriented formats, on top of the safe save.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "plugins/support/plugsup.h"

// Length of the decimal number at the start of `text`: an optional sign,
// digits with an optional point (at least one digit), and an exponent when
// digits follow the "e". 0 when no number starts there.
size_t MatchDecimal(const char* text);

// Converts the `length` characters at `text`, a whole number as MatchDecimal
// matches it, followed by a NUL. False when the value is not finite (an
// overflow counts as not a number); the result is rounded as strtod rounds.
bool ConvertDecimal(const char* text, size_t length, double* value);

// Converts the decimal number at the start of `text`, which must be
// writable (it is ended for the conversion and put back). Answers the
// characters used, or 0 when there is no number or it is not finite once
// converted (an overflow counts as not a number).
size_t ScanSingle(char* text, float* value);
size_t ScanDouble(char* text, double* value);
// An optional sign and digits; a value beyond 64 bits is held at the limit.
size_t ScanInteger(const char* text, int64_t* value);

// The value in single precision, and the double, in the fewest significant
// digits that read back as the same value, laid out as "%.9g" and "%.17g"
// lay out their digits (so where those printed no more digits than needed,
// the text is theirs). Writers leave out the records whose values these
// cannot print; one that reaches them anyway (not finite, or beyond single
// precision) is printed as 0, so that the file stays readable.
int FormatSingle(char* out, size_t size, double value);
// True when every one of the `count` values fits single precision as a
// finite number: what a writer of single-precision text asks before it
// writes a record.
bool SinglesFit(const double* values, int count);
int FormatDouble(char* out, size_t size, double value);
// The double in the fewest digits that read back exactly, laid out as
// "%.<precision>g" when no more digits than `precision` are needed and as
// "%.17g" lays out its digits otherwise. A value that is not finite is printed as "%.17g" prints it.
int FormatShortestDouble(char* out, size_t size, double value, int precision);
// "%f" of the value, six decimals rounded as printf rounds them (to the
// nearest, a tie to even), at a fraction of printf's cost.
int FormatSixDecimals(char* out, size_t size, double value);

// Lines gathered in a buffer and written to a safe file in large pieces.
struct TextOut {
    SafeFile* file;
    size_t used;
    char buffer[1 << 16];
};
void StartText(TextOut* out, SafeFile* file);
// Appends text formatted like printf; a line longer than the buffer is cut.
void PutText(TextOut* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends numbers, each after one blank, in single or double precision.
void PutSingles(TextOut* out, const double* values, int count);
void PutDoubles(TextOut* out, const double* values, int count);
void FlushText(TextOut* out);

// A text writer's file: the safe file and its buffer, opened together; null
// after the box when either cannot be had. EndTextSave flushes, commits and
// frees, shows the box when anything failed, and is true when the new file
// is in place.
TextOut* BeginTextSave(const PluginHost* host, const char* path);
bool EndTextSave(const PluginHost* host, const char* path, TextOut* out);
