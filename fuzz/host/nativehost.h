// The program's side of the scene-format libraries, natively: records are
// made in the real store, boxes are counted, progress goes nowhere, and the
// decomposition of primitives is answered with none.
#pragma once

#include <string>
#include <vector>

#include "plugins/support/plugsup.h"

struct NativeBox {
    std::string caption;
    std::string text;
};

// A host over the store built by StartNativeScene.
PluginHost NativeHost();
// Every box shown since the last ForgetBoxes.
const std::vector<NativeBox>& NativeBoxes();
void ForgetBoxes();
void NativeHostBoxShown(const char* caption, const char* text);

// Builds the store once; later calls empty it (File New) and reset it. The
// table limits are the program's defaults.
void StartNativeScene();
// Gives every record and box back (the tables stay for the next input), so
// that an input's run ends with as many frees as allocations: libFuzzer runs
// an input again under the leak checker whenever the two differ.
void EndNativeScene();
// Lowers the table limits of the store just started, so that a load meets
// full tables early: `points`, `objects` and `attributes` more records of
// each may be made.
void LimitNativeScene(int32_t points, int32_t objects, int16_t attributes);
// Puts a few records of every kind into the scene, as a scene being edited
// holds them before a load adds to it.
void FillNativeScene();
