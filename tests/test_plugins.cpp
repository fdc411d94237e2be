// The scene-format libraries as separate modules: their exports at the fixed
// ordinals, the program's binding of them by ordinal, and the behaviour every
// library shares (a file that cannot be opened, the Loads that only check).
#include <string.h>

#include <string>

#include "plugins/support/plugsup.h"
#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/everykind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

namespace {

using qntest::LibraryNames;

struct Exports {
    PluginLibrary library;
    const char* init;
    const char* load;
    int loadOrdinal;
    const char* save;
    int saveOrdinal;
};

const Exports ExportTable[] = {
    {LIB_QNQN3D, "_QN3DInit", "_LoadQN3D", 3, "_SaveQN3D", 2},
    {LIB_QNSCRIPT, "_SCRIPTInit", "_LoadSCRIPT", 3, "_SaveSCRIPT", 2},
    {LIB_QNNFF, "_NFFInit", "_LoadNFF", 3, "_SaveNFF", 2},
    {LIB_QN3DWS, "__3DWSInit", "_Load3DWS", 3, "_Save3DWS", 2},
    {LIB_QNTART, "_TARTInit", "_LoadTART", 3, "_SaveTART", 2},
    {LIB_QNPOVCAD, "_POVCADInit", "_LoadPOVCAD", 3, "_SavePOVCAD", 2},
    {LIB_QNRAW, "_RAWInit", "_LoadRAW", 3, "_SaveRAW", 2},
    {LIB_QNDXF, "_DXFInit", "_LoadDXF", 3, "_SaveDXF", 2},
    {LIB_QN3DS, "__3DSInit", "_Load3DSTUDIO", 3, "_Save3DSTUDIO", 2},
    {LIB_QNLTWAVE, "_LIGHTWAVEInit", "_LoadLIGHTWAVE", 3, "_SaveLIGHTWAVE", 2},
    {LIB_QNIMAGIN, "_IMAGINEInit", "_LoadIMAGINE", 3, "_SaveIMAGINE", 2},
    {LIB_QNSC3D, "_SC3DInit", "_LoadSC3D", 3, "_SaveSC3D", 2},
    {LIB_QNENVI, "_ENVISAGEInit", "_LoadENVISAGE", 3, "_SaveENVISAGE", 2},
    {LIB_QNWAVEFR, "_WAVEFRONTInit", "_LoadWaveFront", 3, "_SaveWaveFront", 2},
    {LIB_QNVS3D, "_VS3DInit", "_LoadVS3D", 3, "_SaveVS3D", 2},
    {LIB_QNNAPCAD, "_NAPCADInit", "_LoadMDL", 3, "_SaveMDL", 2},
    {LIB_QNSCLPTU, "_SCULPTURAInit", "_LoadSCULPTURA", 3, "_SaveSCULPTURA", 2},
    {LIB_QNPOV10, "_POV10Init", "_LoadPOV10", 2, "_SavePOV10", 3},
    {LIB_QNVIVID2, "_VIVID20Init", "_LoadVIVID20", 2, "_SaveVIVID20", 3},
    {LIB_QNSTRATI, "_STRATAIBMInit", "_LoadSTRATAIBM", 3, "_SaveSTRATAIBM", 2},
    {LIB_QNDBW20, "_DBW20Init", "_LoadDBW20", 3, "_SaveDBW20", 2},
};
static_assert(sizeof ExportTable / sizeof ExportTable[0] == PLUGIN_LIBRARY_COUNT, "one row per library");

HMODULE moduleOf(PluginLibrary library)
{
    HMODULE module = GetModuleHandleA(LibraryNames[library]);
    return module ? module : LoadLibraryA(LibraryNames[library]);
}

// Entry points as plain addresses, to compare and to call through their own types.
void* byOrdinal(HMODULE module, int ordinal)
{
    return reinterpret_cast<void*>(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal))));
}
void* byName(HMODULE module, const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); }
template <typename F>
void* address(F function)
{
    return reinterpret_cast<void*>(function);
}

const IMAGE_NT_HEADERS* headersOf(HMODULE module)
{
    auto* base = reinterpret_cast<const uint8_t*>(module);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
}

// Each library exports exactly WEP, Save, Load and Init, at their ordinals
// and under their names.
TEST(LibraryExports, EveryOrdinalIsTheNamedEntryPoint)
{
    for (const Exports& row : ExportTable) {
        SCOPED_TRACE(LibraryNames[row.library]);
        HMODULE module = moduleOf(row.library);
        ASSERT_NE(module, nullptr);
        const struct {
            const char* name;
            int ordinal;
        } entries[] = {{"WEP", 1}, {row.save, row.saveOrdinal}, {row.load, row.loadOrdinal}, {row.init, 4}};
        for (const auto& entry : entries) {
            SCOPED_TRACE(entry.name);
            void* named = byName(module, entry.name);
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(byOrdinal(module, entry.ordinal), named);
        }
        auto* base = reinterpret_cast<const uint8_t*>(module);
        const IMAGE_DATA_DIRECTORY& dir = headersOf(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
        EXPECT_EQ(exports->Base, 1u);
        EXPECT_EQ(exports->NumberOfFunctions, 4u);
        EXPECT_EQ(exports->NumberOfNames, 4u);
    }
}

TEST(LibraryExports, WepAnswersOne)
{
    for (int library = 0; library < PLUGIN_LIBRARY_COUNT; ++library) {
        auto wep = reinterpret_cast<int (*)(int)>(byOrdinal(moduleOf(PluginLibrary(library)), 1));
        ASSERT_NE(wep, nullptr) << LibraryNames[library];
        EXPECT_EQ(wep(0), 1) << LibraryNames[library];
    }
}

// The program's table holds what the loader bound by ordinal: the same
// addresses as the named exports, and nothing the program does not bind.
TEST(LibraryBinding, TableHoldsTheEntryPointsOfEachLibrary)
{
    for (const Exports& row : ExportTable) {
        SCOPED_TRACE(LibraryNames[row.library]);
        const PluginEntries& bound = PluginTable[row.library];
        EXPECT_STREQ(bound.library, LibraryNames[row.library]);
        HMODULE module = moduleOf(row.library);
        const bool bindsInit = row.library != LIB_QNSTRATI;
        const bool bindsLoad = bindsInit && row.library != LIB_QNTART;
        const bool bindsSave = bindsInit && row.library != LIB_QNNAPCAD;
        EXPECT_EQ(address(bound.init), bindsInit ? byName(module, row.init) : nullptr);
        EXPECT_EQ(address(bound.load), bindsLoad ? byName(module, row.load) : nullptr);
        EXPECT_EQ(address(bound.save), bindsSave ? byName(module, row.save) : nullptr);
    }
}

// This program binds the libraries the way the program does: every import
// from a scene-format library is by ordinal, and QNSTRATI is not imported.
TEST(LibraryBinding, ImportsAreByOrdinalOnly)
{
    auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleA(nullptr));
    const IMAGE_DATA_DIRECTORY& dir =
        headersOf(GetModuleHandleA(nullptr))->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int libraries = 0;
    for (auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        const std::string name = reinterpret_cast<const char*>(base + desc->Name);
        if (name.compare(0, 2, "QN") != 0)
            continue;
        ++libraries;
        EXPECT_NE(name, "QNSTRATI.dll");
        auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        for (; thunk->u1.AddressOfData; ++thunk)
            EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) << name;
    }
    EXPECT_EQ(libraries, 20);
}

class LibraryLoad : public qntest::MainWindowTest {
protected:
    struct Counts {
        int32_t points, objects;
        int16_t attributes;
        bool operator==(const Counts& o) const
        {
            return points == o.points && objects == o.objects && attributes == o.attributes;
        }
    };
    static Counts counts() { return {LastPoint, LastObject, LastAttribute}; }

    void runLoad(const Exports& row, const std::string& path)
    {
        HMODULE module = moduleOf(row.library);
        auto init = reinterpret_cast<PluginInitProc>(byName(module, row.init));
        auto load = reinterpret_cast<PluginFileProc>(byName(module, row.load));
        ASSERT_TRUE(init && load);
        init(HostBlock);
        load(window(), path.c_str());
    }

    // Through the named export: not every Save is bound by the program.
    void runSave(const Exports& row, const std::string& path)
    {
        HMODULE module = moduleOf(row.library);
        auto init = reinterpret_cast<PluginInitProc>(byName(module, row.init));
        auto save = reinterpret_cast<PluginFileProc>(byName(module, row.save));
        ASSERT_TRUE(init && save);
        init(HostBlock);
        save(window(), path.c_str());
    }

    // A triangle and a sphere, so that every writer has something to write.
    void addShapes()
    {
        const int32_t first = LastPoint + 1;
        for (int i = 0; i < 3; ++i) {
            PointRec* point = PointTable[NewPoint(window())];
            point->x = i == 1 ? 1.0 : 0.0;
            point->y = i == 2 ? 1.0 : 0.0;
        }
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.kind = OBJ_POLYGON, face.pointA = first, face.pointB = first + 1, face.pointC = first + 2;
        SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
        ball.kind = OBJ_SPHERE, ball.center = first, ball.radius = 2.0;
    }

    qntest::ScratchDir dir;
};

// A missing file: one box naming the path, in the library's own wording,
// owned by the main window, and the scene as it was.
TEST_F(LibraryLoad, MissingFileShowsOneBoxInTheLibrarysWording)
{
    const std::string path = dir.path() + "\\missing.scene";
    for (const Exports& row : ExportTable) {
        SCOPED_TRACE(LibraryNames[row.library]);
        const bool info = row.library == LIB_QN3DWS || row.library == LIB_QNNAPCAD;
        const std::string text = (info ? "Error Can't Open file: " : "Can't open file: ") + path;
        const char* caption = info ? "INFO" : row.library == LIB_QNPOVCAD ? "Error load file" : "Error load File";
        const Counts before = counts();
        boxes.clear();
        runLoad(row, path);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, text);
        EXPECT_EQ(boxes.boxes()[0].caption, caption);
        EXPECT_EQ(boxes.boxes()[0].owner, window());
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONINFORMATION));
        EXPECT_TRUE(counts() == before);
    }
}

// The POV 1.0, Vivid 2.0 and Strata Loads only check that the file opens.
TEST_F(LibraryLoad, CheckOnlyLoadsAddAndShowNothing)
{
    dir.write("scene.any", "camera { location <0 0 -10> }\n");
    const std::string path = dir.path() + "\\scene.any";
    for (PluginLibrary library : {LIB_QNPOV10, LIB_QNVIVID2, LIB_QNSTRATI}) {
        SCOPED_TRACE(LibraryNames[library]);
        const Counts before = counts();
        runLoad(ExportTable[library], path);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_TRUE(counts() == before);
    }
}

// The libraries whose writers are built.
const PluginLibrary Writers[] = {LIB_QNQN3D,   LIB_QNSCRIPT, LIB_QNNFF,    LIB_QN3DWS,  LIB_QNTART,
                                 LIB_QNPOVCAD, LIB_QNRAW,    LIB_QNSC3D,   LIB_QNENVI,  LIB_QNWAVEFR,
                                 LIB_QNVS3D,   LIB_QNNAPCAD, LIB_QNSCLPTU, LIB_QNLTWAVE, LIB_QNIMAGIN, LIB_QNDXF, LIB_QN3DS,
                                 LIB_QNPOV10,  LIB_QNVIVID2, LIB_QNSTRATI, LIB_QNDBW20};

// A read-only file is never replaced: one "Can't create file" box that says
// why, and the old bytes, the read-only flag and nothing else are left in the folder.
TEST_F(LibraryLoad, SaveNeverReplacesAReadOnlyFile)
{
    addShapes();
    const std::string path = dir.path() + "\\locked.scene";
    for (PluginLibrary library : Writers) {
        SCOPED_TRACE(LibraryNames[library]);
        dir.write("locked.scene", "old contents");
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        boxes.clear();
        runSave(ExportTable[library], path);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + path + "\nThe file is read-only.");
        EXPECT_EQ(boxes.boxes()[0].caption, "Error save File");
        EXPECT_EQ(qntest::ReadWholeFile(path), "old contents");
        EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"locked.scene"});
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A save's temporary file is a new file of its own: the user's own file
// named like the target plus ".tmp" survives untouched, and only it and the
// new target are left in the folder.
TEST_F(LibraryLoad, SaveLeavesTheUsersTmpFileAlone)
{
    addShapes();
    const std::string path = dir.path() + "\\scene.out";
    for (PluginLibrary library : Writers) {
        SCOPED_TRACE(LibraryNames[library]);
        dir.write("scene.out", "old contents");
        dir.write("scene.out.tmp", "the user's own file");
        boxes.clear();
        runSave(ExportTable[library], path);
        // A format that cannot carry the whole scene may say how much it left
        // out, in one box: the sphere, or (spheres only) the triangle and
        // the two corners that are no sphere's centre. Nothing else.
        ASSERT_LE(boxes.boxes().size(), 1u);
        for (const qntest::RecordedBox& box : boxes.boxes())
            EXPECT_TRUE(box.text == qntest::UnwritableText(1) || box.text == qntest::UnwritableText(1, 2)) << box.text;
        const std::string written = qntest::ReadWholeFile(path);
        EXPECT_FALSE(written.empty());
        EXPECT_NE(written, "old contents");
        EXPECT_EQ(qntest::ReadWholeFile(path + ".tmp"), "the user's own file");
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"scene.out", "scene.out.tmp"}));
    }
}

// Two saves to one target at the same time write into two new files, each
// directly in the target's folder; committing both leaves only the target,
// holding the last one.
TEST(SafeFileTest, TemporaryFilesAreNewAndUniqueBesideTheTarget)
{
    qntest::ScratchDir dir;
    const std::string folder = dir.path() + "\\";
    const std::string target = folder + "scene.qnd";
    SafeFile first, second;
    ASSERT_TRUE(OpenSafeFile(&first, target.c_str()));
    ASSERT_TRUE(OpenSafeFile(&second, target.c_str()));
    EXPECT_STRNE(first.temp, second.temp);
    for (const SafeFile* safe : {&first, &second}) {
        const std::string temp = safe->temp;
        EXPECT_EQ(temp.compare(0, folder.size(), folder), 0) << temp;
        EXPECT_EQ(temp.find_first_of("\\/", folder.size()), std::string::npos) << temp;
        EXPECT_TRUE(qntest::FileExists(temp)) << temp;
    }
    EXPECT_TRUE(WriteSafe(&first, "one", 3));
    EXPECT_TRUE(WriteSafe(&second, "two", 3));
    ASSERT_TRUE(CommitSafeFile(&first));
    ASSERT_TRUE(CommitSafeFile(&second));
    EXPECT_EQ(qntest::ReadWholeFile(target), "two");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"scene.qnd"});

    // A folder that is not there: nothing can be made.
    SafeFile nowhere;
    EXPECT_FALSE(OpenSafeFile(&nowhere, (folder + "missing\\scene.qnd").c_str()));
    EXPECT_EQ(nowhere.file, nullptr);
}

// The libraries whose Loads only check the file: each record of the scene of
// every kind is written (a text for each object the file holds) or counted
// in the one box after the save. The writers with readers are in the format
// suite (test_formats.cpp).
TEST_F(LibraryLoad, CheckOnlyWritersWriteOrCountEveryKind)
{
    for (PluginLibrary library : {LIB_QNPOV10, LIB_QNVIVID2, LIB_QNSTRATI}) {
        SCOPED_TRACE(LibraryNames[library]);
        const qntest::EveryKindRow* row = qntest::EveryKindRowOf(library);
        ASSERT_NE(row, nullptr);
        ASSERT_FALSE(row->written.empty());
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        qntest::BuildOneKindEach(window());
        const std::string file = dir.path() + "\\" + row->file;
        boxes.clear();
        runSave(ExportTable[library], file);
        const qntest::Counted counted = qntest::CountedIn(row->fates);
        if (counted.total())
            qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(counted.objects, counted.points).c_str()}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        const std::string text = qntest::ReadWholeFile(file);
        for (const char* part : row->written)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
}

}  // namespace
