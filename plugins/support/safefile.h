// Writing a file so that the user's old one survives every failure: the new
// contents go to a new, uniquely named temporary file beside the target,
// named after it, which replaces the target only when every write and the
// close succeeded and the target is not read-only. The new file keeps the
// old one's permissions, owner and group, and a save through a link writes
// the file it points to (making it when there is none). The program and the
// scene-format libraries share this one implementation. Portable: no
// <windows.h> here.
#pragma once

#include <stddef.h>
#include <stdio.h>

constexpr size_t SAFE_PATH_SIZE = 300;
struct SafeFile {
    FILE* file;
    bool failed;
    unsigned char* pending;  // bytes gathered for the next write
    size_t pendingUsed;
    char temp[SAFE_PATH_SIZE];
    char target[SAFE_PATH_SIZE];  // the file that changes: where a link leads
};
// Opens the temporary file; false (with nothing created) when it cannot or
// when the target is read-only.
bool OpenSafeFile(SafeFile* safe, const char* target);
// Writes, remembering the first failure.
bool WriteSafe(SafeFile* safe, const void* data, size_t count);
// Closes and, when all went well, puts the new file in place of the target
// and removes what earlier saves of the same target that were stopped
// half-way left beside it. False when anything failed: the temporary file
// is gone and the target is as it was.
bool CommitSafeFile(SafeFile* safe);

// Replaces `target` by `temp`, giving `temp` the owner and group of
// `target` and then its permissions. False when it cannot, and where `temp`
// cannot have that owner and group: writing over `target` in place could
// leave it half old and half new.
bool ReplaceFileWith(const char* temp, const char* target);
// True when `path` names an existing file marked read-only.
bool IsReadOnlyFile(const char* path);
// Turns a temporary name of a target, in place, into the name the old file
// takes while a replace puts the new file in its place ("scene.qnd.~qn1a2b3c4d.tmp"
// becomes "scene.qnd.~qn1a2b3c4d.old", the short "~qn1a2b3c4d" becomes
// "~qo1a2b3c4d"). No save removes a file of that name.
void BackupNameOf(char* temp);
// Creates a new file under a name no other file has, in the folder of
// `target` and named after it, and opens it for writing; its name goes to
// `temp`. Null (with nothing created) when it cannot.
FILE* CreateTempBeside(const char* target, char* temp, size_t size);

// Why the last failed step of a safe save failed, in a short sentence, where
// the system or the save itself said why: true with the sentence in `text`,
// false when there is no such word (nothing failed). Each failure replaces
// the word before it; a save that opens its file starts without one.
bool SaveFailureCause(char* text, size_t size);
// True when the last failure left the target changed all the same (its old
// contents could not be put back; the cause says where they are).
bool SaveFailureChangedTarget();
void ForgetSaveFailure();
