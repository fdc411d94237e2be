/*
 * Sets the amplitude and damping of the wave source named by NewObjectIndex. fill shows the
 * defaults 0.5 and 1.0 at each opening. accept checks that both fields can be read whole, then
 * asks WaveRangeMessages for every value outside its range. It shows each message in turn and
 * stays open if there was any. Only then does it write both values into the object, which becomes
 * CurrentWaveSource.
 */
#include "dialogs/idd_wave.h"

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/toolstate.h"

namespace {

// Both ranges include their ends: amplitude 0.1 and 0.5, and damping 0.0 and 1.0, are accepted.
constexpr double AMPLITUDE_MIN = 0.1, AMPLITUDE_MAX = 0.5;
constexpr double DAMPING_MIN = 0.0, DAMPING_MAX = 1.0;
constexpr double DEFAULT_AMPLITUDE = 0.5, DEFAULT_DAMPING = 1.0;

void fill(HWND dialog)
{
    WriteDialogDouble(dialog, IDC_WAVE_AMPLITUDE, "%1.3f", DEFAULT_AMPLITUDE);
    WriteDialogDouble(dialog, IDC_WAVE_DAMPING, "%1.3f", DEFAULT_DAMPING);
}

INT_PTR accept(HWND dialog)
{
    const int fields[] = {IDC_WAVE_AMPLITUDE, IDC_WAVE_DAMPING};
    if (!DialogNumbersFit(dialog, fields))
        return DIALOG_STAYS_OPEN;
    const double amplitude = ReadDialogDouble(dialog, IDC_WAVE_AMPLITUDE);
    const double damping = ReadDialogDouble(dialog, IDC_WAVE_DAMPING);
    const char* messages[2];
    const int refusals = WaveRangeMessages(amplitude, damping, messages);
    for (int k = 0; k < refusals; ++k)
        AppMessageBox(dialog, messages[k], "INFO", MB_OK | MB_ICONINFORMATION);
    if (refusals)
        return DIALOG_STAYS_OPEN;
    // When LiveObject gives null, ShowObjectGone tells the user and the dialog ends with 0, with
    // nothing written.
    ObjectRec* object = LiveObject(NewObjectIndex, OBJ_WAVESOURCE);
    if (!object) {
        ShowObjectGone(dialog);
        return 0;
    }
    CurrentWaveSource = &object->wave;
    CurrentWaveSource->amplitude = amplitude;
    CurrentWaveSource->damping = damping;
    return 1;
}

DialogFrame waveFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = accept;
    return frame;
}

const DialogFrame frame = waveFrame();

}  // namespace

// Example: amplitude 0.6 with damping -0.1 fills both messages and returns 2; 0.3 with 0.5 returns
// 0 and leaves `messages` unwritten.
int WaveRangeMessages(double amplitude, double damping, const char* messages[2])
{
    int count = 0;
    if (amplitude < AMPLITUDE_MIN || amplitude > AMPLITUDE_MAX)
        messages[count++] = "Range of AMPLITUDE 0.1 - 0.5!";
    if (damping < DAMPING_MIN || damping > DAMPING_MAX)
        messages[count++] = "Range of DAMPING 0.0 - 1.0!";
    return count;
}

INT_PTR CALLBACK FNIDD_WAVEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowWaveDialog(HWND owner) { return RunDialog(owner, "IDD_WAVE", FNIDD_WAVEDLGPROC) == 1 ? 1 : 0; }
