/*
 * Handles the file traffic of the fuzz targets: one private temporary folder per process, writing
 * an input into it, reading a file back, and reporting an integrity fault. Failures of the harness
 * itself abort rather than letting a run go on.
 */
#include "fuzz/targets/fuzzfile.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

std::string ScratchPath(const char* name)
{
    // Made on the first call and kept for the rest of the process.
    static std::string folder;
    if (folder.empty()) {
        const char* base = getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the X's in place, so
        // pattern ends up holding the folder's name.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qnfuzz.XXXXXX";
        if (!mkdtemp(&pattern[0])) {
            perror("mkdtemp");
            abort();
        }
        folder = pattern;
    }
    return folder + "/" + name;
}

void WriteScratch(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    // Empty data skips fwrite; fclose is checked because buffered write errors show up there.
    if (!file || (size && fwrite(data, 1, size, file) != size) || fclose(file) != 0) {
        perror(path.c_str());
        abort();
    }
}

bool ReadScratch(const std::string& path, std::string* bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Cleared only once the file has opened, so a false result leaves bytes as it was.
    bytes->clear();
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->append(buffer, got);
    fclose(file);
    return true;
}

void IntegrityFailed(const char* mode, const std::string& fault)
{
    fprintf(stderr, "==qnfuzz== scene integrity fault after a load (%s): %s\n", mode, fault.c_str());
    abort();
}
