// One reader under fuzz: every input is loaded three times, into a fresh
// scene, into a scene that already holds records of every kind (both with
// room for 40,000 points and objects), and into a fresh scene whose tables
// are nearly full; the whole scene is checked after each load. The build names the format: QN_FORMAT_HEADER, QN_LOAD,
// QN_EXTENSION, QN_CACHING and QN_SHARES_POINTS.
#include QN_FORMAT_HEADER

#include <stdlib.h>

#include "fuzz/host/nativehost.h"
#include "fuzz/targets/fuzzfile.h"
#include "scene/util.h"
#include "tests/support/integrity.h"

namespace {

enum Mode { FRESH, FILLED, TINY };
const char* const ModeNames[] = {"fresh scene", "scene holding records", "tiny table limits"};

void loadInto(Mode mode, const std::string& path, size_t size)
{
    StartNativeScene();
    if (mode == FILLED)
        FillNativeScene();
    // Tables past every 16-bit index but half the program's default: an
    // input whose counts claim records up to the limit then costs half as
    // much, and such inputs were most of what the runs spent.
    if (mode != TINY)
        LimitNativeScene(40000, 40000, int16_t(MaxAttributes - LastAttribute - 1));
    if (mode == TINY) {
        // Limits that vary with the input, so that each refusal is met at
        // many places of many files.
        LimitNativeScene(int32_t(size % 7), int32_t(size / 7 % 5), int16_t(size / 35 % 3));
    }
    const qntest::LoadScope scope = {LastPoint + 1, LastObject + 1};

    PluginState state;
    TakePluginBlock(&state, &HostBlock, QN_CACHING);
    const PluginHost host = NativeHost();
    ForgetBoxes();
    QN_LOAD(&host, &state, path.c_str());

    // QN_FUZZ_VERBOSE=1 tells what each load made, to look into a slow input.
    static const bool verbose = getenv("QN_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        fprintf(stderr, "%s: LastPoint %d, LastObject %d, LastAttribute %d, %zu boxes\n", ModeNames[mode],
                int(LastPoint), int(LastObject), int(LastAttribute), NativeBoxes().size());

    const std::string fault = qntest::SceneIntegrityFault(QN_SHARES_POINTS ? nullptr : &scope);
    if (!fault.empty())
        IntegrityFailed(ModeNames[mode], fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = ScratchPath("input." QN_EXTENSION);
    WriteScratch(path, data, size);
    for (Mode mode : {FRESH, FILLED, TINY})
        loadInto(mode, path, size);
    EndNativeScene();
    return 0;
}
