// The File menu: New and Exit, and Open and Save with their file dialogs,
// the table of the file commands and the sequence that runs a scene-format
// library's Load or Save.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "plugins/qnplugin.h"
#include "shell/plugbind.h"

// New: after "Are You Sure?", the armed tool ends without building anything
// and an empty scene starts in the FRONT view and Point Mode.
void NewScene(HWND hwnd);
// Exit: the main window goes after "Are You Sure?".
void ExitCommand(HWND hwnd);

// Runs the common Open or Save dialog over FileNameBuffer, which proposes the
// last chosen path and receives the new one. 1 when a file was chosen, 0
// otherwise; a dialog error is shown ("WARNING") and clears FileNameBuffer.
int16_t AskOpenFile(HWND owner, const char* filter, const char* title);
int16_t AskSaveFile(HWND owner, const char* filter, const char* title);

// One item of the Open or Save submenu. The filter is the dialog's list of
// (description, pattern) texts, each NUL-terminated, ended by an empty one.
struct FileCommand {
    unsigned id;
    bool save;
    PluginLibrary library;
    const char* title;
    const char* filter;
    bool popup;  // the "Status" popup is open around the call
};

constexpr int FILE_COMMAND_COUNT = 33;
extern const FileCommand FileCommands[FILE_COMMAND_COUNT];
// The command with this id, or null.
const FileCommand* FindFileCommand(unsigned id);

// Runs the file command `id` when it is one (dialog, then the library through
// RunPluginCall, then a repaint after a load) and returns true; false when
// the id is no file command.
bool RunFileCommand(HWND hwnd, unsigned id);

// Everything around one library call, for the file commands and for quick
// save: hourglass, the "Status" popup when `popup`, input held, camera space
// left and entered again (ViewScale back), Init with HostBlock, then `call`
// with the main window and `path`. No dialog and no repaint.
void RunPluginCall(HWND hwnd, PluginInitProc init, PluginFileProc call, const char* path, bool popup);

// Quick save: the native library's Save of the whole scene to `path`,
// without dialog, popup or repaint.
void SaveNativeScene(HWND hwnd, const char* path);

// How the file commands open and close the "Status" popup; tests put doubles
// here. `open` reuses an open popup.
struct StatusPopupHooks {
    HWND (*open)();
    void (*close)();
};
extern StatusPopupHooks FilePopupHooks;
