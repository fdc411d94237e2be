// The Lissajous generator: samples one of five parametric curves and adds
// the samples to the scene as a string of spheres or as a square tube of
// triangles.
#pragma once

#include <stdint.h>
#include <windows.h>

// The axis the curve is seen along: y and z swap for X, x and y for Y.
enum : int16_t { LISSA_VIEW_X = 0, LISSA_VIEW_Y = 1, LISSA_VIEW_Z = 2 };
constexpr int16_t LISSA_METHOD_MIN = 1, LISSA_METHOD_MAX = 5;
// Half the side of the tube's square section.
constexpr double LISSA_TUBE_HALF = 4.0;

struct LissaParams {
    bool spheres;  // spheres, or the tube
    int16_t r;     // scale
    double a, b;   // frequencies
    int16_t exponent[3];
    int16_t sphereRadius;
    int16_t count;  // samples
    int16_t view;
    int16_t method;
};
// Kept between uses of the dialog; every OK replaces them.
extern LissaParams LissaParameters;
constexpr LissaParams LISSA_DEFAULTS = {true, 100, 0.1, 0.25, {1, 1, 1}, 8, 500, LISSA_VIEW_Z, 1};

// The view a text names ("X", "Y" or "Z", either case); other text keeps
// `previous`.
int16_t LissaViewFromText(const char* text, int16_t previous);
// Sample i of the curve, the view applied. False for a method outside 1..5.
bool LissaSample(const LissaParams& params, long i, double sample[3]);
// A coordinate as a point receives it: limited to the 16-bit range, then
// truncated toward zero.
double LissaCoordinate(double value);
// Four corners of a square section across the curve at every sample, each
// LISSA_TUBE_HALF * sqrt(2) from its sample, corner k of one sample facing
// corner k of the next. The first and last samples take the direction to
// their only neighbour; a sample without a direction gets a square across
// the view axis.
void ComputeTubeSections(const double (*samples)[3], long count, int16_t view, double (*corners)[4][3]);

// Makes the records for `count` samples. The store refusing a record stops
// the making (the records made stay); the tube's working storage missing is
// told in the allocation box and makes nothing.
enum LissaResult { LISSA_MADE, LISSA_STORE_FULL, LISSA_NO_MEMORY };
LissaResult MakeLissaSpheres(const double (*samples)[3], long count, int16_t radius);
LissaResult MakeLissaTube(const double (*samples)[3], long count, int16_t view);
// Samples the curve (samples that are not finite numbers are left out) and
// makes its records; a curve of no finite sample says so and makes nothing.
// A full table stops the making with the box the Add tools show. False only
// when nothing could be started for want of memory, after the allocation
// box.
bool GenerateLissajous(const LissaParams& params);

INT_PTR CALLBACK FNIDD_LISSADLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (the curve made), 0 after Cancel, Close, an allocation failure
// or "Unable to display dialog".
int ShowLissaDialog(HWND owner);
