// The scene-format libraries as the program binds them: their entry points,
// bound by ordinal when the program loads, held in one table through which
// every call goes (tests put doubles in it).
#pragma once

#include <windows.h>

#include "plugins/qnplugin.h"

enum PluginLibrary {
    LIB_QNQN3D,
    LIB_QNSCRIPT,
    LIB_QNNFF,
    LIB_QN3DWS,
    LIB_QNTART,
    LIB_QNPOVCAD,
    LIB_QNRAW,
    LIB_QNDXF,
    LIB_QN3DS,
    LIB_QNLTWAVE,
    LIB_QNIMAGIN,
    LIB_QNSC3D,
    LIB_QNENVI,
    LIB_QNWAVEFR,
    LIB_QNVS3D,
    LIB_QNNAPCAD,
    LIB_QNSCLPTU,
    LIB_QNPOV10,
    LIB_QNVIVID2,
    LIB_QNSTRATI,
    LIB_QNDBW20,
    PLUGIN_LIBRARY_COUNT
};

// A library's bound entry points; null where the program binds none (QNTART
// has no Load, QNNAPCAD no Save, QNSTRATI nothing).
struct PluginEntries {
    const char* library;  // module name, "QNDXF"
    PluginInitProc init;
    PluginFileProc load;
    PluginFileProc save;
};

extern PluginEntries PluginTable[PLUGIN_LIBRARY_COUNT];
