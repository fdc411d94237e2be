// The scratch file through which a fuzz input reaches a library's Load: the
// libraries read from paths, as the program calls them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// A private folder made once per process; `name` is the file's name in it.
std::string ScratchPath(const char* name);
// Writes the bytes; aborts when it cannot, which is no finding of the target.
void WriteScratch(const std::string& path, const uint8_t* data, size_t size);
// The whole file, or false when it does not exist.
bool ReadScratch(const std::string& path, std::string* bytes);
// Stops the run with the integrity fault found after a load.
[[noreturn]] void IntegrityFailed(const char* mode, const std::string& fault);
