// Edit Attributes: the surface attribute records edited in place, with the
// adding and deleting of attributes and the names of the texture codes.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

// Texture codes: single textures below 10, then families of ten slots whose
// last digit picks the slot in the family's table.
enum : int16_t {
    TEX_PLAIN = 0,
    TEX_Y_AXIS_BLEND = 1,
    TEX_MOTTLED_DIFFUSE = 3,
    TEX_WAVY_SURFACE = 4,
    TEX_BRICK = 5,
    TEX_IFF_TILE = 6,
    TEX_SINGLE_WAVE = 10,
    TEX_MARBLE = 20,
    TEX_PLAIN_SERIES = 30,
    TEX_WOOD = 40,
    TEX_CHECKERED = 50,
    TEX_FRACTAL = 60,
    TEX_SMOOTH_BLEND = 70,
    TEX_SNOW = 80,
    TEX_PEBBLE = 90,
};
constexpr int TEXTURE_CODES = 100;

// The name of a texture code into `out` (empty for a code outside 0..99).
void TextureName(int code, char* out, size_t size);
// Writes the code's name into a control of a dialog.
void ShowTextureName(HWND dialog, int id, int16_t code);

// A typed colour number (its 16 bits) as the stored component.
double StoredColour(long typed);

// The edit texts of one attribute as the dialog holds them.
struct AttributeTexts {
    const char* name;
    const char* texture;
    const char* colours[9];  // diffuse, ambience, transparency; R, G, B each
    const char* fuzz;
    const char* mirror;
    const char* refraction;
};
// Stores the texts into attribute `index` (nothing for an index outside the
// table): the name cut to 19 characters, a texture code outside 0..99 as 0,
// colours as typed / 255, numbers that are not numbers as 0.
void StoreAttributeTexts(int16_t index, const AttributeTexts& texts);

// Zeroes all of an existing attribute (nothing outside 0 .. LastAttribute).
void ClearAttribute(int16_t index);

// Makes a new, cleared attribute named "QuarnelAtt<n>" and makes it current.
// -1, with CurrentAttribute unchanged, when no attribute can be made.
int16_t AddAttribute();

// Deletes attribute `index`: the objects using it get attribute 0, the
// attributes after it move down one place with their objects, and the only
// attribute is cleared instead of freed. Sets CurrentAttribute to the
// attribute to show next.
void DeleteAttribute(int16_t index);

INT_PTR CALLBACK FNIDD_ATTRIBUTE_EDITDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Copies the dialog's edits into the attribute shown; false, with nothing
// stored, after telling of a number too long to be read whole.
bool SaveAttributeFields(HWND dialog);

// Runs the dialog over `owner`: 1 after OK, 0 after Cancel, Close, or
// "Unable to display dialog".
int16_t ShowAttributeEditDialog(HWND owner);
