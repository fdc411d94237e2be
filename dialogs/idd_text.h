// Edit Textures: the parameters behind the texture codes, the image map of
// code 6 and the ten slots of each texture table, stepped through by code.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "scene/records.h"

// The code shown; 0 each time the dialog opens.
extern int16_t TextureEditCode;

constexpr int TEXTURE_FIELDS = 5;

// What the dialog shows for one code: the record edited (null when the
// code has no parameters), whether it has a colour, the colour numbers, and
// each field's caption and value ("" for a field the code lacks).
struct TextureView {
    const void* record;
    bool colour;
    int colourShown[3];
    const char* captions[TEXTURE_FIELDS];
    char values[TEXTURE_FIELDS][IMAGE_NAME_SIZE];
};
TextureView ViewTexture(int code);

// Whether control `id` (the colour edits and bars, the field captions and
// edits) can be used for `code`.
bool TextureControlEnabled(int code, int id);

// The dialog's texts for one code: the three colour edits and the five
// field edits.
struct TextureTexts {
    const char* colours[3];
    const char* values[TEXTURE_FIELDS];
};
// Writes the texts into the code's record: colours as typed / 255, numbers
// that are not numbers as 0, the image name cut to what its field holds.
// A code without parameters writes nothing.
void StoreTextureTexts(int code, const TextureTexts& texts);

INT_PTR CALLBACK FNIDD_TEXTURE_EDITDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
void FillTextureFields(HWND dialog);
// False, with nothing stored, after telling of a number too long to be
// read whole.
bool SaveTextureFields(HWND dialog);
void DrawTextureSwatch(HWND dialog);

// Runs the dialog over `owner`: 1 after OK, 0 after Cancel, Close, or
// "Unable to display dialog".
int16_t ShowTextureEditDialog(HWND owner);
