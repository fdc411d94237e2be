// The safe save: the temporary file beside the target and named after it,
// the replace that keeps what the user had (permissions, owner and group, the
// link), the clean-up of what an interrupted save left, and the words for a
// failure.
#include "plugins/support/safefile.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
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
// The old file's name while a replace puts the new one in its place: the
// temporary name with another end (or, in the short form, another last
// letter of the mark), so that no later save takes it for a leftover of its
// own. A replace stopped between its two steps leaves the old contents
// there, and they must outlive every later save.
constexpr char BACKUP_END[] = ".old";
constexpr char BACKUP_COMPACT_LETTER = 'o';
static_assert(sizeof BACKUP_END == sizeof TEMP_END, "a backup name is as long as a temporary one");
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
    bool changed;  // the target was changed all the same
};
FailureCause lastFailure = {0, 0, nullptr, false};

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
    lastFailure = FailureCause{system, error, nullptr, false};
}

void noteOwnCause(const char* sentence) { lastFailure = FailureCause{0, 0, sentence, false}; }

bool resolveTarget(const char* path, char* resolved, size_t size);
void noteWriteFailure();
void deleteTemp(const char* path);
void removeTempsOf(const char* target);

}  // namespace

bool OpenSafeFile(SafeFile* safe, const char* target)
{
    safe->file = nullptr;
    safe->failed = false;
    safe->pending = nullptr;
    safe->pendingUsed = 0;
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
    // The bytes are gathered here and written by the system's own call, so
    // that a failed write keeps the system's cause (the C library reports a
    // disk that fills part-way through a write as an invalid argument).
    setvbuf(safe->file, nullptr, _IONBF, 0);
    return true;
}

namespace {

constexpr size_t PENDING_SIZE = 1 << 16;

// Writes all of `data` to the temporary file; false with the cause noted.
bool writeOut(FILE* file, const void* data, size_t count);

bool flushPending(SafeFile* safe)
{
    const size_t used = safe->pendingUsed;
    safe->pendingUsed = 0;
    return used == 0 || writeOut(safe->file, safe->pending, used);
}

}  // namespace

bool WriteSafe(SafeFile* safe, const void* data, size_t count)
{
    if (safe->failed || !safe->file)
        return false;
    if (!safe->pending) {
        safe->pending = static_cast<unsigned char*>(malloc(PENDING_SIZE));
        safe->pendingUsed = 0;
    }
    bool ok = true;
    if (!safe->pending || count >= PENDING_SIZE - safe->pendingUsed) {
        ok = (!safe->pending || flushPending(safe)) && (count == 0 || writeOut(safe->file, data, count));
    } else {
        memcpy(safe->pending + safe->pendingUsed, data, count);
        safe->pendingUsed += count;
    }
    safe->failed = !ok;
    return ok;
}

void BackupNameOf(char* temp)
{
    const size_t length = strlen(temp), end = sizeof TEMP_END - 1;
    if (length >= end && strcmp(temp + length - end, TEMP_END) == 0) {
        memcpy(temp + length - end, BACKUP_END, end);
        return;
    }
    // The short form: the mark starts the name, after the last separator.
    char* name = temp;
    for (char* at = temp; *at; ++at)
        if (*at == '\\' || *at == '/')
            name = at + 1;
    if (strncmp(name, COMPACT_MARK, sizeof COMPACT_MARK - 1) == 0)
        name[sizeof COMPACT_MARK - 2] = BACKUP_COMPACT_LETTER;
}

bool CommitSafeFile(SafeFile* safe)
{
    if (!safe->file)
        return false;
    bool ok = !safe->failed && (!safe->pending || flushPending(safe));
    free(safe->pending);
    safe->pending = nullptr;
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
        deleteTemp(safe->temp);
        return false;
    }
    removeTempsOf(safe->target);
    return true;
}

void ForgetSaveFailure() { lastFailure = FailureCause{0, 0, nullptr, false}; }

bool SaveFailureChangedTarget() { return lastFailure.changed; }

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

bool writeOut(FILE* file, const void* data, size_t count)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const char* at = static_cast<const char*>(data);
    while (count > 0) {
        // A write the disk had room for only in part is followed by one for
        // the rest, which fails with the system's own cause.
        const DWORD chunk = count > (1u << 30) ? (1u << 30) : DWORD(count);
        DWORD put = 0;
        if (!WriteFile(handle, at, chunk, &put, nullptr)) {
            noteFailure(GetLastError(), 0);
            return false;
        }
        if (put == 0) {
            noteFailure(ERROR_DISK_FULL, 0);
            return false;
        }
        at += put;
        count -= put;
    }
    return true;
}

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

using UnixNameProc = char*(CDECL*)(LPCWSTR);
using DosNameProc = WCHAR*(CDECL*)(LPCSTR);
template <typename Proc>
Proc wineCall(const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

bool linkDestination(const char* link, char* destination, size_t size);

bool resolveTarget(const char* path, char* resolved, size_t size)
{
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A name that is not there is a new file, written where it was
        // named. Under Wine a link that leads nowhere is not there either,
        // but its folder holds its name (the search finds the name and then
        // no file), and a ring of links cannot be resolved: the file the link
        // points to is made, or the box says why not.
        const DWORD error = GetLastError();
        if (!wineCall<UnixNameProc>("wine_get_unix_file_name") || strpbrk(path, "*?"))
            return true;
        if (error == ERROR_FILE_NOT_FOUND) {
            WIN32_FIND_DATAA found;
            HANDLE search = FindFirstFileA(path, &found);
            if (search != INVALID_HANDLE_VALUE)
                FindClose(search);
            if (search != INVALID_HANDLE_VALUE || GetLastError() != ERROR_NO_MORE_FILES)
                return true;
        } else if (error != ERROR_CANT_RESOLVE_FILENAME) {
            return true;
        }
        return linkDestination(path, resolved, size);
    }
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

// `path` for the system's wide calls. A temporary name beside a target near
// the path limit may pass it: such a path goes in the long form, which only
// the wide calls take.
std::wstring systemPath(const char* path)
{
    std::wstring wide = wideText(path, CP_ACP);
    if (wide.size() < MAX_PATH || wide.compare(0, 4, L"\\\\?\\") == 0)
        return wide;
    const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(need + 1, L'\0');
    const DWORD got = need ? GetFullPathNameW(wide.c_str(), need + 1, &full[0], nullptr) : 0;
    if (got == 0 || got > need)
        return wide;
    full.resize(got);
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

void deleteTemp(const char* path) { DeleteFileW(systemPath(path).c_str()); }

// The names for `target`'s temporary files: a path the narrow calls take
// where one fits, else one of up to `size` characters.
bool tempNamesFor(const char* target, size_t size, TempNames* names)
{
    return tempNames(target, MAX_PATH, names) || (size > MAX_PATH && tempNames(target, size, names));
}

bool freeNameBeside(const char* target, char* name, size_t size, bool backup = false);

// How much an answer may hold: the longest Unix path of a Windows one.
constexpr DWORD ANSWER_ROOM = 4 * MAX_PATH;

// Runs `script` in the system's /bin/sh with the Unix names of `paths` as its
// arguments and that of `answer` (a file no one else has) last, and gives
// what the script wrote into `answer` before the NUL that ends it. Under Wine
// no Windows call reads or sets a file's Unix owner, group or exact mode, or
// where a link that leads nowhere points. Wine starts a Unix program without
// a handle to wait on, so the answer file is awaited. The answer file is
// filled before the script runs, which writes over those bytes without
// truncating them: on a disk with no room left the save learns it at once,
// not by waiting for an answer that cannot be written. False (with the cause
// noted) when not under Wine, or when the helper could not run or did not
// answer.
bool askUnix(const wchar_t* script, std::initializer_list<const char*> paths, const char* answer, DWORD room,
             std::string* text)
{
    const auto unixName = wineCall<UnixNameProc>("wine_get_unix_file_name");
    const auto dosName = wineCall<DosNameProc>("wine_get_dos_file_name");
    if (!unixName || !dosName)
        return false;
    {
        HANDLE file = CreateFileW(systemPath(answer).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            noteFailure(GetLastError(), 0);
            return false;
        }
        const std::string blank(room, '\1');
        DWORD put = 0;
        const BOOL wrote = WriteFile(file, blank.data(), room, &put, nullptr);
        DWORD error = !wrote ? GetLastError() : put != room ? ERROR_DISK_FULL : 0;
        if (!CloseHandle(file) && !error)
            error = GetLastError();
        if (error) {
            noteFailure(error, 0);
            deleteTemp(answer);
            return false;
        }
    }
    std::wstring line = L"sh -c";
    addArgument(line, script);
    addArgument(line, L"sh");
    bool named = true;
    for (const char* path : paths) {
        char* name = unixName(wideText(path, CP_ACP).c_str());
        named = named && name;
        if (name)
            addArgument(line, wideText(name, CP_UTF8));
        HeapFree(GetProcessHeap(), 0, name);
    }
    char* unixAnswer = unixName(wideText(answer, CP_ACP).c_str());
    named = named && unixAnswer;
    if (unixAnswer)
        addArgument(line, wideText(unixAnswer, CP_UTF8));
    HeapFree(GetProcessHeap(), 0, unixAnswer);
    WCHAR* shell = dosName("/bin/sh");
    bool answered = false;
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (named && shell &&
        CreateProcessW(shell, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start,
                       &process)) {
        if (process.hThread)
            CloseHandle(process.hThread);
        if (process.hProcess)
            CloseHandle(process.hProcess);
        for (DWORD begun = GetTickCount(); !answered && GetTickCount() - begun < 10000;) {
            text->clear();
            if (FILE* file = _wfopen(systemPath(answer).c_str(), L"rb")) {
                char chunk[512];
                for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
                    text->append(chunk, got);
                fclose(file);
            }
            // The NUL comes last: everything before it has been written.
            const size_t end = text->find('\0');
            answered = end != std::string::npos;
            if (answered)
                text->resize(end);
            else
                Sleep(2);
        }
    }
    HeapFree(GetProcessHeap(), 0, shell);
    deleteTemp(answer);
    if (!answered)
        noteOwnCause("The system's /bin/sh, which reads and sets the file's Unix owner and permissions, did not "
                     "answer.");
    return answered;
}

// What keepUnixOwnership could do.
enum class UnixKeep {
    KEPT,         // the new file has the old one's owner, group and mode
    NOT_THEIRS,   // it cannot have that owner and group: the save must not go on
    FAILED,       // the mode could not be given
    NOT_ANSWERED  // the helper did not answer (the cause is noted)
};

// Gives the new file `to` the Unix owner, group and mode of the old file
// `from`. A new file gets the saver's own user and group whatever the old
// file had; the saver may give it a group of its own, but only the superuser
// another owner. The owner and group come first, while the new file is still
// readable by the saver alone, then the mode: at no moment can anyone read
// it whom the old file keeps out. On Windows there is nothing to do here:
// the replace keeps the old file's owner and access rights.
UnixKeep keepUnixOwnership(const char* from, const char* to)
{
    if (!wineCall<UnixNameProc>("wine_get_unix_file_name"))
        return UnixKeep::KEPT;
    char answer[SAFE_PATH_SIZE];
    if (!freeNameBeside(from, answer, sizeof answer)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return UnixKeep::NOT_ANSWERED;
    }
    std::string said;
    // The mode, owner and group as GNU stat, else BSD stat, tells them.
    if (!askUnix(L"o=$1 n=$2 a=$3 r=1; "
                 L"if s=$(stat -c '%a %u %g' \"$o\" 2>/dev/null || stat -f '%Lp %u %g' \"$o\") && set -- $s && "
                 L"t=$(stat -c '%u %g' \"$n\" 2>/dev/null || stat -f '%u %g' \"$n\"); then "
                 L"if [ \"$t\" = \"$2 $3\" ] || chown \"$2:$3\" \"$n\" 2>/dev/null; then chmod \"$1\" \"$n\" && r=0; "
                 L"else r=2; fi; fi; "
                 L"printf '%s\\000' $r 1<>\"$a\"",
                 {from, to}, answer, 4, &said))
        return UnixKeep::NOT_ANSWERED;
    return said == "0" ? UnixKeep::KEPT : said == "2" ? UnixKeep::NOT_THEIRS : UnixKeep::FAILED;
}

// Makes `temp` beside the existing `target`, empty and readable by the saver
// alone, so that the new contents never lie where someone the target keeps
// out may read them (a file opened while it was open to all could be read
// later, whatever its mode became). Wine makes files with the mode the
// process's umask leaves, which no Windows call changes, so the helper makes
// it. False when the name is taken (`taken` true) or the file could not be
// made (the cause noted).
bool makePrivateTemp(const char* target, const char* temp, bool* taken)
{
    *taken = false;
    char answer[SAFE_PATH_SIZE];
    if (!freeNameBeside(target, answer, sizeof answer)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return false;
    }
    std::string said;
    if (!askUnix(L"r=1; if (umask 077 && set -C && : >\"$1\") 2>/dev/null; then r=0; "
                 L"elif [ -e \"$1\" ] || [ -L \"$1\" ]; then r=3; fi; "
                 L"printf '%s\\000' $r 1<>\"$2\"",
                 {temp}, answer, 4, &said))
        return false;
    if (said == "0")
        return true;
    *taken = said == "3";
    if (!*taken)
        noteFailure(ERROR_ACCESS_DENIED, 0);
    return false;
}

// Where a link that leads to no file points, as a Windows path; false (with
// the cause noted) when that cannot be told. Links lead on to links: the
// place is the end of the chain, which is no link itself.
bool linkDestination(const char* link, char* destination, size_t size)
{
    char folder[MAX_PATH];
    char answer[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    std::string said;
    if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "qn", 0, answer)) {
        noteOwnCause("The name is a link, and where it leads could not be found.");
        return false;
    }
    if (!askUnix(L"p=$(readlink -m \"$1\" && echo .) && p=${p%??} && ! [ -L \"$p\" ] || p=; "
                 L"printf '%s\\000' \"$p\" 1<>\"$2\"",
                 {link}, answer, ANSWER_ROOM, &said))
        return false;
    if (said.empty()) {
        noteOwnCause("The name is a link, and where it leads could not be found.");
        return false;
    }
    WCHAR* dos = wineCall<DosNameProc>("wine_get_dos_file_name")(said.c_str());
    if (!dos) {
        noteFailure(ERROR_INVALID_NAME, 0);
        return false;
    }
    BOOL lost = FALSE;
    const int written =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, dos, -1, destination, int(size), nullptr, &lost);
    HeapFree(GetProcessHeap(), 0, dos);
    if (written <= 0 || lost || size_t(written) > MAX_PATH) {
        noteFailure(written > 0 && !lost ? ERROR_FILENAME_EXCED_RANGE
                    : lost               ? ERROR_INVALID_NAME
                                         : GetLastError(),
                    0);
        return false;
    }
    return true;
}

// A temporary name beside `target` that no file has: for the helper's
// answer, or (`backup`) for the old file while the new one takes its place.
bool freeNameBeside(const char* target, char* name, size_t size, bool backup)
{
    TempNames names;
    if (!tempNamesFor(target, size, &names))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath(target, names, uniqueNumber(), name, size);
        if (backup)
            BackupNameOf(name);
        if (GetFileAttributesW(systemPath(name).c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
    }
    return false;
}

void removeTempsOf(const char* target)
{
    TempNames names;
    if (!tempNamesFor(target, SAFE_PATH_SIZE, &names))
        return;
    const size_t cut = names.cut;
    char pattern[SAFE_PATH_SIZE + NAME_LIMIT];
    // A stem with wildcards of its own cannot narrow the search.
    const bool plain = !strpbrk(names.stem, "*?<>\"");
    snprintf(pattern, sizeof pattern, "%.*s%s%s", int(cut), target, plain ? names.stem : "",
             plain && !names.compact ? ".~qn*.tmp" : "*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(systemPath(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        char name[NAME_LIMIT * 2 + 1];
        BOOL lost = FALSE;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ||
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, found.cFileName, -1, name, sizeof name, nullptr,
                                &lost) <= 0 ||
            lost || !isTempOf(name, names))
            continue;
        char path[SAFE_PATH_SIZE + NAME_LIMIT * 2];
        if (snprintf(path, sizeof path, "%.*s%s", int(cut), target, name) < int(sizeof path))
            deleteTemp(path);  // a save still writing it holds it open: it stays
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

bool ReplaceFileWith(const char* temp, const char* target)
{
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileExW(systemPath(temp).c_str(), systemPath(target).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        noteFailure(GetLastError(), 0);
        return false;
    }
    switch (keepUnixOwnership(target, temp)) {
    case UnixKeep::KEPT:
        break;
    case UnixKeep::NOT_THEIRS:
        // Writing over the old file in place would keep its owner, but a save
        // stopped half-way would leave it mixed, with the only whole copy of
        // the old contents in a file its owner may not read.
        noteOwnCause("The file belongs to another user or group, which a new file saved by this user cannot keep; "
                     "save under another name instead, or have the file's owner save it.");
        return false;
    case UnixKeep::FAILED:
        noteOwnCause("The old file's permissions could not be given to the new one.");
        return false;
    case UnixKeep::NOT_ANSWERED:
        return false;
    }
    char backup[SAFE_PATH_SIZE];
    if (!freeNameBeside(target, backup, sizeof backup, true)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return false;
    }
    // The replace keeps the old file's attributes and access rights; the old
    // file lies under the backup name until the new one is in place.
    if (ReplaceFileW(systemPath(target).c_str(), systemPath(temp).c_str(), systemPath(backup).c_str(), 0, nullptr,
                     nullptr)) {
        deleteTemp(backup);
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExW(systemPath(backup).c_str(), systemPath(target).c_str(), 0);  // the old file back under its name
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
    if (!tempNamesFor(target, size, &names)) {
        noteFailure(ERROR_FILENAME_EXCED_RANGE, 0);
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath(target, names, uniqueNumber(), temp, size);
        // Beside an existing file the new contents are for those that file
        // lets read; a new file gets the mode any new file gets.
        bool made = false;
        if (wineCall<UnixNameProc>("wine_get_unix_file_name") &&
            GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) {
            bool taken = false;
            if (!makePrivateTemp(target, temp, &taken)) {
                if (taken)
                    continue;
                return nullptr;
            }
            made = true;
        }
        // No delete sharing: another save's clean-up leaves it alone while
        // it is written.
        HANDLE handle = CreateFileW(systemPath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, made ? TRUNCATE_EXISTING : CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (made)
                deleteTemp(temp);
            else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            noteFailure(error, 0);
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            deleteTemp(temp);
            return nullptr;
        }
        FILE* file = _fdopen(descriptor, "wb");
        if (!file) {
            _close(descriptor);
            deleteTemp(temp);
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

void deleteTemp(const char* path) { unlink(path); }

bool writeOut(FILE* file, const void* data, size_t count)
{
    if (fwrite(data, 1, count, file) == count)
        return true;
    noteWriteFailure();
    return false;
}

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
    struct stat old, fresh;
    if (stat(target, &old) == 0) {
        // Only the superuser may give the new file another owner, and the
        // owner only a group of its own: short of that the save refuses.
        if (stat(temp, &fresh) != 0 || ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
                                        chown(temp, old.st_uid, old.st_gid) != 0)) {
            noteOwnCause("The file belongs to another user or group, which a new file saved by this user cannot "
                         "keep; save under another name instead, or have the file's owner save it.");
            return false;
        }
        if (chmod(temp, old.st_mode & 07777) != 0) {
            noteFailure(0, errno);
            return false;
        }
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
        // Readable by the saver alone until it has the old file's owner, group
        // and mode; a new file gets the mode any new file gets.
        struct stat old;
        const mode_t mode = stat(target, &old) == 0 ? 0600 : 0666;
        const int descriptor = open(temp, O_WRONLY | O_CREAT | O_EXCL, mode);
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
