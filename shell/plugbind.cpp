/*
 * Declares every scene-format library's Init, Load and Save as imports and fills PluginTable with
 * them once, when this file's statics are initialized, so no call is needed to bind them. Each row
 * is stored at its PluginLibrary index, so the order of the assignments does not matter. Callers
 * go through the table and must test load and save for null before calling.
 */
#include "shell/plugbind.h"

// The entry points under the libraries' own export names. The import
// libraries name each one by ordinal only, so the loader binds them by module
// and ordinal: QNPOV10 and QNVIVID2 keep Load at 2 and Save at 3.
#define QN_IMPORT extern "C" __declspec(dllimport)
// Init takes the PluginBlock; Load and Save take the window and a file name, the shapes
// PluginEntries' init, load and save fields hold.
QN_IMPORT void _QN3DInit(PluginBlock);
QN_IMPORT void _LoadQN3D(HWND, const char*);
QN_IMPORT void _SaveQN3D(HWND, const char*);
QN_IMPORT void _SCRIPTInit(PluginBlock);
QN_IMPORT void _LoadSCRIPT(HWND, const char*);
QN_IMPORT void _SaveSCRIPT(HWND, const char*);
QN_IMPORT void _NFFInit(PluginBlock);
QN_IMPORT void _LoadNFF(HWND, const char*);
QN_IMPORT void _SaveNFF(HWND, const char*);
// The doubled underscore is part of the export name, because the library's own name begins with a
// digit.
QN_IMPORT void __3DWSInit(PluginBlock);
QN_IMPORT void _Load3DWS(HWND, const char*);
QN_IMPORT void _Save3DWS(HWND, const char*);
QN_IMPORT void _TARTInit(PluginBlock);
QN_IMPORT void _SaveTART(HWND, const char*);
QN_IMPORT void _POVCADInit(PluginBlock);
QN_IMPORT void _LoadPOVCAD(HWND, const char*);
QN_IMPORT void _SavePOVCAD(HWND, const char*);
QN_IMPORT void _RAWInit(PluginBlock);
QN_IMPORT void _LoadRAW(HWND, const char*);
QN_IMPORT void _SaveRAW(HWND, const char*);
QN_IMPORT void _DXFInit(PluginBlock);
QN_IMPORT void _LoadDXF(HWND, const char*);
QN_IMPORT void _SaveDXF(HWND, const char*);
// The 3DS library's Load and Save use a longer name than its module, QN3DS, as its rows below
// show.
QN_IMPORT void __3DSInit(PluginBlock);
QN_IMPORT void _Load3DSTUDIO(HWND, const char*);
QN_IMPORT void _Save3DSTUDIO(HWND, const char*);
QN_IMPORT void _LIGHTWAVEInit(PluginBlock);
QN_IMPORT void _LoadLIGHTWAVE(HWND, const char*);
QN_IMPORT void _SaveLIGHTWAVE(HWND, const char*);
QN_IMPORT void _IMAGINEInit(PluginBlock);
QN_IMPORT void _LoadIMAGINE(HWND, const char*);
QN_IMPORT void _SaveIMAGINE(HWND, const char*);
QN_IMPORT void _SC3DInit(PluginBlock);
QN_IMPORT void _LoadSC3D(HWND, const char*);
QN_IMPORT void _SaveSC3D(HWND, const char*);
QN_IMPORT void _ENVISAGEInit(PluginBlock);
QN_IMPORT void _LoadENVISAGE(HWND, const char*);
QN_IMPORT void _SaveENVISAGE(HWND, const char*);
QN_IMPORT void _WAVEFRONTInit(PluginBlock);
QN_IMPORT void _LoadWaveFront(HWND, const char*);
QN_IMPORT void _SaveWaveFront(HWND, const char*);
QN_IMPORT void _VS3DInit(PluginBlock);
QN_IMPORT void _LoadVS3D(HWND, const char*);
QN_IMPORT void _SaveVS3D(HWND, const char*);
QN_IMPORT void _NAPCADInit(PluginBlock);
// This library exports a Load under another name and no Save, so its row below binds _LoadMDL and
// leaves save null.
QN_IMPORT void _LoadMDL(HWND, const char*);
QN_IMPORT void _SCULPTURAInit(PluginBlock);
QN_IMPORT void _LoadSCULPTURA(HWND, const char*);
QN_IMPORT void _SaveSCULPTURA(HWND, const char*);
QN_IMPORT void _POV10Init(PluginBlock);
QN_IMPORT void _LoadPOV10(HWND, const char*);
QN_IMPORT void _SavePOV10(HWND, const char*);
QN_IMPORT void _VIVID20Init(PluginBlock);
QN_IMPORT void _LoadVIVID20(HWND, const char*);
QN_IMPORT void _SaveVIVID20(HWND, const char*);
QN_IMPORT void _DBW20Init(PluginBlock);
QN_IMPORT void _LoadDBW20(HWND, const char*);
QN_IMPORT void _SaveDBW20(HWND, const char*);
#undef QN_IMPORT

// As a static, the table is zero-filled before bindEntries runs, so until then every slot holds
// null entry points and a null module name.
PluginEntries PluginTable[PLUGIN_LIBRARY_COUNT];

namespace {

// Filled when the program starts, by code that reads the import address
// table, so that the table holds the libraries' own entry points rather than
// the program's jump stubs to them.
bool bindEntries()
{
    // All 21 PluginLibrary values get a row below, so after binding no slot keeps a null module
    // name.
    PluginTable[LIB_QNQN3D] = {"QNQN3D", _QN3DInit, _LoadQN3D, _SaveQN3D};
    PluginTable[LIB_QNSCRIPT] = {"QNSCRIPT", _SCRIPTInit, _LoadSCRIPT, _SaveSCRIPT};
    PluginTable[LIB_QNNFF] = {"QNNFF", _NFFInit, _LoadNFF, _SaveNFF};
    PluginTable[LIB_QN3DWS] = {"QN3DWS", __3DWSInit, _Load3DWS, _Save3DWS};
    // Only Save and Init are declared for this library, so its load stays null.
    PluginTable[LIB_QNTART] = {"QNTART", _TARTInit, nullptr, _SaveTART};
    PluginTable[LIB_QNPOVCAD] = {"QNPOVCAD", _POVCADInit, _LoadPOVCAD, _SavePOVCAD};
    PluginTable[LIB_QNRAW] = {"QNRAW", _RAWInit, _LoadRAW, _SaveRAW};
    PluginTable[LIB_QNDXF] = {"QNDXF", _DXFInit, _LoadDXF, _SaveDXF};
    PluginTable[LIB_QN3DS] = {"QN3DS", __3DSInit, _Load3DSTUDIO, _Save3DSTUDIO};
    PluginTable[LIB_QNLTWAVE] = {"QNLTWAVE", _LIGHTWAVEInit, _LoadLIGHTWAVE, _SaveLIGHTWAVE};
    PluginTable[LIB_QNIMAGIN] = {"QNIMAGIN", _IMAGINEInit, _LoadIMAGINE, _SaveIMAGINE};
    PluginTable[LIB_QNSC3D] = {"QNSC3D", _SC3DInit, _LoadSC3D, _SaveSC3D};
    PluginTable[LIB_QNENVI] = {"QNENVI", _ENVISAGEInit, _LoadENVISAGE, _SaveENVISAGE};
    PluginTable[LIB_QNWAVEFR] = {"QNWAVEFR", _WAVEFRONTInit, _LoadWaveFront, _SaveWaveFront};
    PluginTable[LIB_QNVS3D] = {"QNVS3D", _VS3DInit, _LoadVS3D, _SaveVS3D};
    PluginTable[LIB_QNNAPCAD] = {"QNNAPCAD", _NAPCADInit, _LoadMDL, nullptr};
    PluginTable[LIB_QNSCLPTU] = {"QNSCLPTU", _SCULPTURAInit, _LoadSCULPTURA, _SaveSCULPTURA};
    PluginTable[LIB_QNPOV10] = {"QNPOV10", _POV10Init, _LoadPOV10, _SavePOV10};
    PluginTable[LIB_QNVIVID2] = {"QNVIVID2", _VIVID20Init, _LoadVIVID20, _SaveVIVID20};
    // The row keeps its module name but binds no entry point at all, so even init is null here.
    PluginTable[LIB_QNSTRATI] = {"QNSTRATI", nullptr, nullptr, nullptr};
    PluginTable[LIB_QNDBW20] = {"QNDBW20", _DBW20Init, _LoadDBW20, _SaveDBW20};
    return true;
}

// Its initializer is what calls bindEntries, exactly once.
const bool entriesBound = bindEntries();

}  // namespace
