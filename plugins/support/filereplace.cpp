// The safe save: the temporary file beside the target and named after it,
// the replace that keeps what the user had (permissions, the link), the
// clean-up of what an interrupted save left, and the words for a failure.
#include "plugins/support/safefile.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>

namespace {

// A temporary file is "<stem>.~qn<8 hex digits>.tmp" in the target's
// folder; the stem is the target's name, or, where that name is too long to
// carry the suffix, its start and a hash of the whole name, so that the
// pattern still belongs to this target alone. Where the folder's path leaves
// no room even for that, the name is the compact "~qn<4 hex digits of the
// hash><4 hex digits>", no longer than many a target's own name.
constexpr char TEMP_MARK[] = ".~qn";
constexpr char TEMP_END[] = ".tmp";
constexpr size_t TEMP_DIGITS = 8;
constexpr size_t TEMP_SUFFIX = sizeof TEMP_MARK - 1 + TEMP_DIGITS + sizeof TEMP_END - 1;
constexpr size_t HASH_PART = 1 + 8;  // "~" and 8 hex digits
constexpr size_t NAME_LIMIT = 255;   // the longest name a folder entry holds
constexpr char COMPACT_MARK[] = "~qn";
constexpr size_t COMPACT_DIGITS = 4;
constexpr size_t COMPACT_STEM = sizeof COMPACT_MARK - 1 + COMPACT_DIGITS;
constexpr size_t COMPACT_NAME = COMPACT_STEM + COMPACT_DIGITS;

// The last failure's cause: a system error code, a C library errno, or a
// sentence of our own.
struct FailureCause {
    unsigned long system;
    int error;
    const char* own;
};
FailureCause lastFailure = {0, 0, nullptr};

// How much of `path` names its folder (up to and with the last separator).
size_t folderLength(const char* path)
{
    size_t cut = strlen(path);
    while (cut > 0 && !strchr("\\/:", path[cut - 1]))
        --cut;
    return cut;
}

uint32_t nameHash(const char* name)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(name); *at; ++at)
        hash = (hash ^ *at) * 16777619u;
    return hash;
}

size_t characterBoundary(const char* name, size_t length);

// The stem of the temporary files of a target named `name`, for a stem of
// at most `room` characters; false when not even a shortened one fits.
bool tempStem(const char* name, size_t room, char* stem, size_t size)
{
    const size_t length = strlen(name);
    if (length == 0 || size <= room)
        return false;
    if (length <= room) {
        memcpy(stem, name, length + 1);
        return true;
    }
    if (room < HASH_PART + 1)
        return false;
    const size_t kept = characterBoundary(name, room - HASH_PART);
    if (kept == 0)
        return false;
    snprintf(stem, size, "%.*s~%08lx", int(kept), name, static_cast<unsigned long>(nameHash(name)));
    return true;
}

// How the temporary files of one target are named: where its name starts
// in its path, the start of every temporary name, and which form follows.
struct TempNames {
    size_t cut;
    char stem[NAME_LIMIT + 1];
    bool compact;
};

// The names for `target` (a path) whose temporary paths are shorter than
// `pathLimit`; false when not even a compact one fits.
bool tempNames(const char* target, size_t pathLimit, TempNames* names)
{
    names->cut = folderLength(target);
    names->compact = false;
    if (names->cut + TEMP_SUFFIX < pathLimit) {
        size_t room = pathLimit - 1 - names->cut - TEMP_SUFFIX;
        if (room > NAME_LIMIT - TEMP_SUFFIX)
            room = NAME_LIMIT - TEMP_SUFFIX;
        if (tempStem(target + names->cut, room, names->stem, sizeof names->stem))
            return true;
    }
    if (!target[names->cut] || names->cut + COMPACT_NAME >= pathLimit)
        return false;
    names->compact = true;
    snprintf(names->stem, sizeof names->stem, "%s%04lx", COMPACT_MARK,
             static_cast<unsigned long>(nameHash(target + names->cut) & 0xffff));
    return true;
}

// The path of the target's temporary file numbered `unique`.
void tempPath(const char* target, const TempNames& names, uint32_t unique, char* path, size_t size)
{
    if (names.compact)
        snprintf(path, size, "%.*s%s%04lx", int(names.cut), target, names.stem,
                 static_cast<unsigned long>(unique & 0xffff));
    else
        snprintf(path, size, "%.*s%s%s%08lx%s", int(names.cut), target, names.stem, TEMP_MARK,
                 static_cast<unsigned long>(unique), TEMP_END);
}

bool hexDigits(const char* at, size_t count)
{
    for (size_t k = 0; k < count; ++k, ++at)
        if (*at == '\0' || !strchr("0123456789abcdef", *at))
            return false;
    return true;
}

// True when `name` is a temporary file of the target named by `names`, and
// nothing else.
bool isTempOf(const char* name, const TempNames& names)
{
    const size_t length = strlen(names.stem);
    if (memcmp(name, names.stem, length) != 0)
        return false;
    const char* at = name + length;
    if (names.compact)
        return strlen(name) == COMPACT_NAME && hexDigits(at, COMPACT_DIGITS);
    if (strlen(name) != length + TEMP_SUFFIX || memcmp(at, TEMP_MARK, sizeof TEMP_MARK - 1) != 0)
        return false;
    at += sizeof TEMP_MARK - 1;
    return hexDigits(at, TEMP_DIGITS) && strcmp(at + TEMP_DIGITS, TEMP_END) == 0;
}

uint32_t mix(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    value ^= value >> 33;
    return uint32_t(value);
}

uint64_t clockAndProcess();

uint32_t uniqueNumber()
{
    static uint64_t counter = 0;
    return mix(clockAndProcess() + 0x9e3779b97f4a7c15ull * ++counter);
}

void noteFailure(unsigned long system, int error)
{
    lastFailure = FailureCause{system, error, nullptr};
}

[[maybe_unused]] void noteOwnCause(const char* sentence) { lastFailure = FailureCause{0, 0, sentence}; }

bool resolveTarget(const char* path, char* resolved, size_t size);
void noteWriteFailure();
void removeTempsOf(const char* target);

}  // namespace

bool OpenSafeFile(SafeFile* safe, const char* target)
{
    safe->file = nullptr;
    safe->failed = false;
    safe->temp[0] = '\0';
    safe->target[0] = '\0';
    ForgetSaveFailure();
    if (!target || !*target)
        return false;
    const int targetLength = snprintf(safe->target, sizeof safe->target, "%s", target);
    if (targetLength < 0 || size_t(targetLength) >= sizeof safe->target)
        return false;
    // A read-only file is the user's word that it must not change.
    if (IsReadOnlyFile(target)) {
        noteOwnCause("The file is read-only.");
        return false;
    }
    // Through a link, the file it leads to changes and the link stays.
    if (!resolveTarget(target, safe->target, sizeof safe->target))
        return false;
    safe->file = CreateTempBeside(safe->target, safe->temp, sizeof safe->temp);
    if (!safe->file)
        return false;
    setvbuf(safe->file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool WriteSafe(SafeFile* safe, const void* data, size_t count)
{
    if (safe->failed || !safe->file)
        return false;
    if (count && fwrite(data, 1, count, safe->file) != count) {
        noteWriteFailure();
        safe->failed = true;
    }
    return !safe->failed;
}

bool CommitSafeFile(SafeFile* safe)
{
    if (!safe->file)
        return false;
    bool ok = !safe->failed;
    if (ok && (fflush(safe->file) != 0 || ferror(safe->file))) {
        noteWriteFailure();
        ok = false;
    }
    if (fclose(safe->file) != 0 && ok) {
        noteWriteFailure();
        ok = false;
    }
    safe->file = nullptr;
    if (ok)
        ok = ReplaceFileWith(safe->temp, safe->target);
    if (!ok) {
        remove(safe->temp);
        return false;
    }
    removeTempsOf(safe->target);
    return true;
}

void ForgetSaveFailure() { lastFailure = FailureCause{0, 0, nullptr}; }

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace {

size_t characterBoundary(const char* name, size_t length)
{
    // Never ends the kept part inside a double-byte character.
    size_t at = 0;
    while (name[at]) {
        const size_t next = IsDBCSLeadByte(BYTE(name[at])) && name[at + 1] ? at + 2 : at + 1;
        if (next > length)
            break;
        at = next;
    }
    return at;
}

uint64_t clockAndProcess()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return uint64_t(now.QuadPart) ^ (uint64_t(GetCurrentProcessId()) << 40) ^ GetTickCount64();
}

void noteWriteFailure() { noteFailure(GetLastError(), errno); }

// What a long path through GetFinalPathNameByHandle looks like as a plain one.
bool plainPath(const char* final, char* path, size_t size)
{
    int length;
    if (strncmp(final, "\\\\?\\UNC\\", 8) == 0)
        length = snprintf(path, size, "\\\\%s", final + 8);
    else if (strncmp(final, "\\\\?\\", 4) == 0)
        length = snprintf(path, size, "%s", final + 4);
    else
        length = snprintf(path, size, "%s", final);
    return length >= 0 && size_t(length) < size && size_t(length) < MAX_PATH;
}

bool resolveTarget(const char* path, char* resolved, size_t size)
{
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;  // a new file: written where it was named
    char final[SAFE_PATH_SIZE + 16];
    const DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    char full[SAFE_PATH_SIZE];
    char plain[SAFE_PATH_SIZE];
    if (length == 0 || length >= sizeof final || !plainPath(final, plain, sizeof plain)) {
        // The file exists but where it lies cannot be told: writing beside
        // the name could turn a link into a file of its own.
        noteFailure(length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE, 0);
        return false;
    }
    // The user's own spelling stays wherever it names the same place.
    const DWORD fullLength = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (fullLength > 0 && fullLength < sizeof full && _stricmp(full, plain) == 0)
        return true;
    return snprintf(resolved, size, "%s", plain) < int(size);
}

// One argument of a command line, quoted as its parser expects
// (backslashes doubled before a quote).
void addArgument(std::wstring& line, const std::wstring& argument)
{
    line += L" \"";
    size_t slashes = 0;
    for (wchar_t c : argument) {
        if (c == L'"')
            line.append(slashes + 1, L'\\');
        slashes = c == L'\\' ? slashes + 1 : 0;
        line += c;
    }
    line.append(slashes, L'\\');
    line += L'"';
}

std::wstring wideText(const char* text, UINT codePage)
{
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], length);
    wide.resize(size_t(length - 1));
    return wide;
}

bool freeNameBeside(const char* target, char* name, size_t size);

// Makes the new file's Unix permissions those of the old one. Under Wine a
// Windows program's new file gets the default mode whatever the old file had;
// no Windows call reads the exact mode, nor sets every mode (security
// descriptors map onto some of the bits only), so the system's own chmod
// does it. Wine starts a Unix program without a handle to wait on: the
// helper writes chmod's result into a file of our temporary pattern, which
// is awaited. On Windows there is nothing to do here: the replace keeps the
// old file's attributes and access rights.
bool keepUnixMode(const char* from, const char* to)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    using UnixName = char*(CDECL*)(LPCWSTR);
    using DosName = WCHAR*(CDECL*)(LPCSTR);
    const auto unixName =
        reinterpret_cast<UnixName>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    const auto dosName =
        reinterpret_cast<DosName>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")));
    if (!unixName || !dosName)
        return true;
    char done[MAX_PATH];
    if (!freeNameBeside(from, done, sizeof done))
        return false;
    char* unixFrom = unixName(wideText(from, CP_ACP).c_str());
    char* unixTo = unixName(wideText(to, CP_ACP).c_str());
    char* unixDone = unixName(wideText(done, CP_ACP).c_str());
    WCHAR* shell = dosName("/bin/sh");
    bool kept = false;
    if (unixFrom && unixTo && unixDone && shell) {
        std::wstring line = L"sh -c";
        // The mode as GNU stat, else BSD stat, tells it.
        addArgument(line, L"if m=$(stat -c %a \"$1\" 2>/dev/null || stat -f %Lp \"$1\") && chmod \"$m\" \"$2\"; "
                          L"then echo 0; else echo 1; fi >\"$3\"");
        addArgument(line, L"sh");
        for (const char* path : {unixFrom, unixTo, unixDone})
            addArgument(line, wideText(path, CP_UTF8));
        STARTUPINFOW start = {};
        start.cb = sizeof start;
        PROCESS_INFORMATION process = {};
        if (CreateProcessW(shell, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                           &process)) {
            if (process.hThread)
                CloseHandle(process.hThread);
            if (process.hProcess)
                CloseHandle(process.hProcess);
            char result = '\0';
            for (DWORD begun = GetTickCount(); result == '\0' && GetTickCount() - begun < 10000;) {
                if (FILE* answer = fopen(done, "rb")) {
                    if (fread(&result, 1, 1, answer) != 1)
                        result = '\0';
                    fclose(answer);
                }
                if (result == '\0')
                    Sleep(2);
            }
            kept = result == '0';
        }
    }
    DeleteFileA(done);
    HeapFree(GetProcessHeap(), 0, unixFrom);
    HeapFree(GetProcessHeap(), 0, unixTo);
    HeapFree(GetProcessHeap(), 0, unixDone);
    HeapFree(GetProcessHeap(), 0, shell);
    return kept;
}

// A name for the old file while the new one takes its place; no file has it.
bool freeNameBeside(const char* target, char* name, size_t size)
{
    TempNames names;
    if (!tempNames(target, size < MAX_PATH ? size : MAX_PATH, &names))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath(target, names, uniqueNumber(), name, size);
        if (GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
    }
    return false;
}

void removeTempsOf(const char* target)
{
    TempNames names;
    if (!tempNames(target, MAX_PATH, &names))
        return;
    const size_t cut = names.cut;
    char pattern[MAX_PATH + 16];
    // A stem with wildcards of its own cannot narrow the search.
    const bool plain = !strpbrk(names.stem, "*?<>\"");
    snprintf(pattern, sizeof pattern, "%.*s%s%s", int(cut), target, plain ? names.stem : "",
             plain && !names.compact ? ".~qn*.tmp" : "*");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || !isTempOf(found.cFileName, names))
            continue;
        char path[MAX_PATH + 16];
        if (snprintf(path, sizeof path, "%.*s%s", int(cut), target, found.cFileName) < int(sizeof path))
            DeleteFileA(path);  // a save still writing it holds it open: it stays
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

bool ReplaceFileWith(const char* temp, const char* target)
{
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        noteFailure(GetLastError(), 0);
        return false;
    }
    if (!keepUnixMode(target, temp)) {
        noteOwnCause("The old file's permissions could not be given to the new one.");
        return false;
    }
    char backup[MAX_PATH];
    if (!freeNameBeside(target, backup, sizeof backup)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return false;
    }
    // The replace keeps the old file's attributes and access rights; the old
    // file lies under the backup name until the new one is in place.
    if (ReplaceFileA(target, temp, backup, 0, nullptr, nullptr)) {
        DeleteFileA(backup);
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExA(backup, target, 0);  // the old file back under its name
    noteFailure(error, 0);
    return false;
}

bool IsReadOnlyFile(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

FILE* CreateTempBeside(const char* target, char* temp, size_t size)
{
    TempNames names;
    if (!tempNames(target, size < MAX_PATH ? size : MAX_PATH, &names)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath(target, names, uniqueNumber(), temp, size);
        // No delete sharing: another save's clean-up leaves it alone while
        // it is written.
        HANDLE handle =
            CreateFileA(temp, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            noteFailure(error, 0);
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            DeleteFileA(temp);
            return nullptr;
        }
        FILE* file = _fdopen(descriptor, "wb");
        if (!file) {
            _close(descriptor);
            DeleteFileA(temp);
        }
        return file;
    }
    noteFailure(ERROR_FILE_EXISTS, 0);
    return nullptr;
}

bool SaveFailureCause(char* text, size_t size)
{
    if (size == 0)
        return false;
    const char* sentence = lastFailure.own;
    switch (lastFailure.system) {
    case 0:
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        sentence = "Another program is using the file.";
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        sentence = "The disk is full.";
        break;
    case ERROR_ACCESS_DENIED:
        sentence = "Access is denied.";
        break;
    case ERROR_INVALID_NAME:
        sentence = "The name is not a valid file name; it may hold characters that the code page cannot hold.";
        break;
    case ERROR_PATH_NOT_FOUND:
        sentence = "The folder does not exist.";
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        sentence = "The path is too long.";
        break;
    case ERROR_WRITE_PROTECT:
        sentence = "The disk is write-protected.";
        break;
    default: {
        const DWORD length =
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, lastFailure.system,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, DWORD(size), nullptr);
        if (length == 0) {
            snprintf(text, size, "System error %lu.", lastFailure.system);
            return true;
        }
        size_t end = strlen(text);
        while (end > 0 && strchr(" \r\n", text[end - 1]))
            text[--end] = '\0';
        return end > 0;
    }
    }
    if (!sentence && lastFailure.error == ENOSPC)
        sentence = "The disk is full.";
    if (!sentence && lastFailure.error != 0)
        sentence = strerror(lastFailure.error);
    if (!sentence)
        return false;
    snprintf(text, size, "%s", sentence);
    return true;
}
#else
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

size_t characterBoundary(const char* name, size_t length)
{
    // Never ends the kept part inside a UTF-8 character.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

uint64_t clockAndProcess()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec) + (uint64_t(getpid()) << 40);
}

void noteWriteFailure() { noteFailure(0, errno); }

bool resolveTarget(const char* path, char* resolved, size_t size)
{
    char real[PATH_MAX];
    if (!realpath(path, real))
        return true;  // a new file: written where it was named
    return snprintf(resolved, size, "%s", real) < int(size);
}

void removeTempsOf(const char* target)
{
    TempNames names;
    if (!tempNames(target, SAFE_PATH_SIZE, &names))
        return;
    char folder[SAFE_PATH_SIZE];
    snprintf(folder, sizeof folder, "%.*s", int(names.cut), target);
    DIR* listing = opendir(names.cut ? folder : ".");
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        char path[SAFE_PATH_SIZE + NAME_LIMIT];
        if (isTempOf(entry->d_name, names) && snprintf(path, sizeof path, "%s%s", folder, entry->d_name) < int(sizeof path))
            unlink(path);
    }
    closedir(listing);
}

}  // namespace

bool ReplaceFileWith(const char* temp, const char* target)
{
    struct stat old;
    if (stat(target, &old) == 0 && chmod(temp, old.st_mode & 07777) != 0) {
        noteFailure(0, errno);
        return false;
    }
    if (rename(temp, target) == 0)
        return true;
    noteFailure(0, errno);
    return false;
}

bool IsReadOnlyFile(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, W_OK) != 0;
}

FILE* CreateTempBeside(const char* target, char* temp, size_t size)
{
    TempNames names;
    if (!tempNames(target, size, &names)) {
        noteFailure(0, ENAMETOOLONG);
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath(target, names, uniqueNumber(), temp, size);
        const int descriptor = open(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            noteFailure(0, errno);
            return nullptr;
        }
        FILE* file = fdopen(descriptor, "wb");
        if (!file) {
            close(descriptor);
            unlink(temp);
        }
        return file;
    }
    noteFailure(0, EEXIST);
    return nullptr;
}

bool SaveFailureCause(char* text, size_t size)
{
    const char* sentence = lastFailure.own ? lastFailure.own : lastFailure.error ? strerror(lastFailure.error) : nullptr;
    if (!sentence || size == 0)
        return false;
    snprintf(text, size, "%s", sentence);
    return true;
}
#endif
