// Every input of the fuzz corpora (fuzz/corpus/<format>/), loaded through the
// real library by the real main window: the native fuzz runs prove the
// portable logic, this proves the same files through the Windows build. Each
// file goes into a fresh scene, once with the program's table limits and once
// with tables that are nearly full; the whole scene is checked after each.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

struct CorpusFormat {
    const char* folder;  // under fuzz/corpus/
    PluginLibrary library;
    const char* extension;
};

void PrintTo(const CorpusFormat& format, std::ostream* out) { *out << format.folder; }

std::vector<std::string> corpusFiles(const char* folder)
{
    std::vector<std::string> files;
    const std::string dir = qntest::SourcePath(std::string("fuzz/corpus/") + folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(dir + "/" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

class CorpusTest : public qntest::FormatTest, public ::testing::WithParamInterface<CorpusFormat> {
protected:
    CorpusTest() : FormatTest(GetParam().library, GetParam().extension) {}

    // The program binds no reader of QNTART; its export is the way in.
    void loadWithLibrary(const std::string& file) override
    {
        if (library != LIB_QNTART) {
            FormatTest::loadWithLibrary(file);
            return;
        }
        auto loadTart = reinterpret_cast<PluginFileProc>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QNTART"), "_LoadTART")));
        ASSERT_NE(loadTart, nullptr);
        PluginTable[LIB_QNTART].init(HostBlock);
        loadTart(window(), file.c_str());
    }

    // Loads every file of the corpus into a fresh scene; load() checks it.
    void loadEach(const std::vector<std::string>& files)
    {
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            fileNew();
            loadBytes(qntest::ReadWholeFile(file));
            boxes.clear();
        }
    }
};

TEST_P(CorpusTest, EveryFileLoadsIntoASoundScene)
{
    const std::vector<std::string> files = corpusFiles(GetParam().folder);
    ASSERT_FALSE(files.empty()) << "no corpus for " << GetParam().folder;
    loadEach(files);
    // Tables that hold only a few more records, so that loads meet the
    // refusals of full tables.
    qntest::Limits tight;
    tight.points = 16;
    tight.objects = 12;
    tight.attributes = 3;
    Restart(tight);
    loadEach(files);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CorpusTest,
    ::testing::Values(CorpusFormat{"qnd", LIB_QNQN3D, "qnd"}, CorpusFormat{"script", LIB_QNSCRIPT, "scr"},
                      CorpusFormat{"nff", LIB_QNNFF, "nff"}, CorpusFormat{"3dws", LIB_QN3DWS, "3dw"},
                      CorpusFormat{"tart", LIB_QNTART, "inp"}, CorpusFormat{"povcad", LIB_QNPOVCAD, "cad"},
                      CorpusFormat{"raw", LIB_QNRAW, "raw"}, CorpusFormat{"dxf", LIB_QNDXF, "dxf"},
                      CorpusFormat{"3ds", LIB_QN3DS, "3ds"}, CorpusFormat{"lightwave", LIB_QNLTWAVE, "lw"},
                      CorpusFormat{"imagine", LIB_QNIMAGIN, "iob"}, CorpusFormat{"sculpt", LIB_QNSC3D, "sce"},
                      CorpusFormat{"envisage", LIB_QNENVI, "sce"}, CorpusFormat{"wavefront", LIB_QNWAVEFR, "obj"},
                      CorpusFormat{"videoscape", LIB_QNVS3D, "geo"}, CorpusFormat{"napcad", LIB_QNNAPCAD, "mdl"},
                      CorpusFormat{"sculptura", LIB_QNSCLPTU, "scn"}, CorpusFormat{"dbw", LIB_QNDBW20, "inp"}),
    [](const ::testing::TestParamInfo<CorpusFormat>& info) { return std::string(info.param.folder); });

}  // namespace
