// Command ids of the menu, the toolbars and the program itself, and the
// control ids of the dialogs: shared by the resource scripts and the code.
// Plain #defines only, so that the resource compiler's preprocessor reads
// this file too.
//
// A command id names its menu (or submenu) and its item: CMD_<MENU>_<ITEM>,
// one group per menu in the order of the menu. The numbers keep their
// ranges (File > Save 1xx, File > Open 2xx, File 29x, Tools 3xx, Edit 4xx,
// Environment and "&Position Cursor" 50x, Objects 6xx, View 7xx, Render 9xx,
// Help 100x). Control ids are IDC_<DIALOG>_<CONTROL>, one group per dialog.
// A new item or control adds its line to its group.
#pragma once

// Commands without a menu item.
#define CMD_NONE 99   // an unassigned toolbar button
#define CMD_QUIT 293  // ends the program without asking

// "&File"
#define CMD_FILE_NEW 290
#define CMD_FILE_INFO 291
#define CMD_EXIT 292  // "E&xit"; also closes the progress popup and the coordinates window

// "&File" > "&Open"
#define CMD_OPEN_QUARNEL 201
#define CMD_OPEN_SCULPT 202
#define CMD_OPEN_DXF 203
#define CMD_OPEN_VIDEOSCAPE 204
#define CMD_OPEN_3DWORKSHOP 205
#define CMD_OPEN_SCRIPT 206
#define CMD_OPEN_IMAGINE 208
#define CMD_OPEN_LIGHTWAVE 209
#define CMD_OPEN_3DSTUDIO 210
#define CMD_OPEN_NAPCAD 212
#define CMD_OPEN_RAW 217
#define CMD_OPEN_WAVEFRONT 218
#define CMD_OPEN_NFF 221
#define CMD_OPEN_ENVISAGE 223
#define CMD_OPEN_SCULPTURA 224

// "&File" > "&Save"
#define CMD_SAVE_QUARNEL 101
#define CMD_SAVE_SCULPT 102
#define CMD_SAVE_DXF 103
#define CMD_SAVE_VIDEOSCAPE 104
#define CMD_SAVE_3DWORKSHOP 105
#define CMD_SAVE_SCRIPT 106
#define CMD_SAVE_IMAGINE 108
#define CMD_SAVE_LIGHTWAVE 109
#define CMD_SAVE_3DSTUDIO 110
#define CMD_SAVE_TART 115
#define CMD_SAVE_DBW20 114
#define CMD_SAVE_RAW 117
#define CMD_SAVE_WAVEFRONT 118
#define CMD_SAVE_POV10 119
#define CMD_SAVE_VIVID20 120
#define CMD_SAVE_NFF 121
#define CMD_SAVE_ENVISAGE 123
#define CMD_SAVE_SCULPTURA 124

// "&Edit"
#define CMD_EDIT_COPY 414
#define CMD_EDIT_PASTE 415
#define CMD_EDIT_COPY_TO 416
#define CMD_EDIT_PASTE_FROM 417
#define CMD_EDIT_MODE_TOGGLE 401
#define CMD_EDIT_CHANGE_RADIUS 406
#define CMD_EDIT_CLEAN_DATABASE 411

// "&Edit" > "&Delete"
#define CMD_DELETE_CURRENT_POINT 402
#define CMD_DELETE_ACTIVATED_POINTS 403
#define CMD_DELETE_CURRENT_FACE 404
#define CMD_DELETE_ACTIVATED_FACES 405

// "&Edit" > "Change &Attributes"
#define CMD_ATTRIBUTES_CURRENT_FACE 407
#define CMD_ATTRIBUTES_ACTIVATED_FACES 408

// "&Edit" > "Pol&ygon FACES"
#define CMD_FACES_ADD_BACK 412
#define CMD_FACES_REMOVE_BACK 413

// "&Tools"
#define CMD_TOOLS_TOOLBOX 301
#define CMD_TOOLS_POINTMERGE 302
#define CMD_TOOLS_ROTATOR 303
#define CMD_TOOLS_SCALER 304
#define CMD_TOOLS_MOVER 305
#define CMD_TOOLS_TWIST 306
#define CMD_TOOLS_ACTIVATOR 307
#define CMD_TOOLS_DEACTIVATOR 308
#define CMD_TOOLS_SELECT_ALL 309
#define CMD_TOOLS_DESELECT_ALL 310
#define CMD_TOOLS_SELECT_BY_ATTRIBUTE 311
#define CMD_TOOLS_POSITION_CURSOR 501
#define CMD_TOOLS_CENTER_CURSOR 312
#define CMD_TOOLS_FIXED_TOOLBAR 313
#define CMD_TOOLS_FLOAT_TOOLBAR 314
#define CMD_TOOLS_STATUS_BAR 315

// "En&vironment"
#define CMD_ENVIRONMENT_CAMERA_POSITION 502
#define CMD_ENVIRONMENT_CAMERA_TARGET 503
#define CMD_ENVIRONMENT_SET_GLOBAL 504
#define CMD_ENVIRONMENT_EDIT_ATTRIBUTE 505
#define CMD_ENVIRONMENT_EDIT_TEXTURES 506

// "&Objects"
#define CMD_OBJECTS_TOOLBOX 601
#define CMD_OBJECTS_POINT 602
#define CMD_OBJECTS_SPHERE 603
#define CMD_OBJECTS_POLYGON 604
#define CMD_OBJECTS_ANNULUS 605
#define CMD_OBJECTS_SUPER_QUADRIC 606
#define CMD_OBJECTS_PARALLELOGRAM 607
#define CMD_OBJECTS_LISSAJOUS 608
#define CMD_OBJECTS_WAVE_SOURCE 609
#define CMD_OBJECTS_LIGHT_SOURCE 610
#define CMD_OBJECTS_SPIN 611
#define CMD_OBJECTS_EXTRUDE 612
#define CMD_OBJECTS_DUPLICATE 613

// "V&iew"
#define CMD_VIEW_TOOLBOX 701
#define CMD_VIEW_REDRAW 702
#define CMD_VIEW_FRONT 703
#define CMD_VIEW_TOP 704
#define CMD_VIEW_SIDE 705
#define CMD_VIEW_CAMERA 706
#define CMD_VIEW_ZOOM_WINDOW 707
#define CMD_VIEW_PREVIEW 711
#define CMD_VIEW_POINT_CLOUD 712
#define CMD_VIEW_COORDINATES 715
#define CMD_VIEW_AXES 716

// "V&iew" > "&Dimension"
#define CMD_DIMENSION_2D 713
#define CMD_DIMENSION_3D 714

// "&Render"
#define CMD_RENDER_HIDDEN_LINE 901
#define CMD_RENDER_QUICK 902
#define CMD_RENDER_PHONG 903
#define CMD_RENDER_GOURAUD 904
#define CMD_RENDER_FULL 905  // "&Render..."

// "&Help"
#define CMD_HELP_INDEX 1001
#define CMD_HELP_ABOUT 1002

// Dialog controls. Texts and pictures that nobody addresses share
// IDC_STATIC; the buttons use the system's IDOK, IDYES and IDNO.
#define IDC_STATIC (-1)

// IDD_INTRO
#define IDC_INTRO_PANEL 101
// The picture: with the custom controls' convention a bitmap button shows
// bitmap (id + 1000) & 0xFFFF, here IDB_INTRO.
#define IDC_INTRO_PICTURE 64537

// IDD_INFO
#define IDC_INFO_MEMORY 101
#define IDC_INFO_POINTS 102
#define IDC_INFO_OBJECTS 103

// IDD_ATTRIBUTE_EDIT
#define IDC_ATTR_ADD 101
#define IDC_ATTR_DELETE 102
#define IDC_ATTR_NAME 103
#define IDC_ATTR_NUMBER 104
#define IDC_ATTR_TEXTURE_NAME 105
#define IDC_ATTR_TEXTURE 106
#define IDC_ATTR_DIFFUSE_RED 107  // each colour edit is followed by its bar
#define IDC_ATTR_DIFFUSE_RED_BAR 108
#define IDC_ATTR_DIFFUSE_GREEN 109
#define IDC_ATTR_DIFFUSE_GREEN_BAR 110
#define IDC_ATTR_DIFFUSE_BLUE 111
#define IDC_ATTR_DIFFUSE_BLUE_BAR 112
#define IDC_ATTR_AMBIENCE_RED 113
#define IDC_ATTR_AMBIENCE_RED_BAR 114
#define IDC_ATTR_AMBIENCE_GREEN 115
#define IDC_ATTR_AMBIENCE_GREEN_BAR 116
#define IDC_ATTR_AMBIENCE_BLUE 117
#define IDC_ATTR_AMBIENCE_BLUE_BAR 118
#define IDC_ATTR_TRANSPARENCY_RED 119
#define IDC_ATTR_TRANSPARENCY_RED_BAR 120
#define IDC_ATTR_TRANSPARENCY_GREEN 121
#define IDC_ATTR_TRANSPARENCY_GREEN_BAR 122
#define IDC_ATTR_TRANSPARENCY_BLUE 123
#define IDC_ATTR_TRANSPARENCY_BLUE_BAR 124
#define IDC_ATTR_FUZZ 125
#define IDC_ATTR_MIRROR 126
#define IDC_ATTR_REFRACTION 127
#define IDC_ATTR_OK 128
#define IDC_ATTR_NUMBER_BAR 129
#define IDC_ATTR_TEXTURE_BAR 130
#define IDC_ATTR_CANCEL 131

// IDD_MATT
#define IDC_MATT_NUMBER 101
#define IDC_MATT_PANEL 102
#define IDC_MATT_LIST 103

// IDD_SELECT_BY_ATTRIBUTE
#define IDC_SELATT_LIST 101
#define IDC_SELATT_CHOSEN 102
#define IDC_SELATT_PANEL 103
#define IDC_SELATT_HELP 998

// IDD_TEXTURE_EDIT
#define IDC_TEXTURE_NAME 101
#define IDC_TEXTURE_RED 102  // each colour edit is followed by its bar
#define IDC_TEXTURE_RED_BAR 103
#define IDC_TEXTURE_GREEN 104
#define IDC_TEXTURE_GREEN_BAR 105
#define IDC_TEXTURE_BLUE 106
#define IDC_TEXTURE_BLUE_BAR 107
#define IDC_TEXTURE_CAPTION1 108  // each field's caption is followed by its edit
#define IDC_TEXTURE_VALUE1 109
#define IDC_TEXTURE_CAPTION2 110
#define IDC_TEXTURE_VALUE2 111
#define IDC_TEXTURE_CAPTION3 112
#define IDC_TEXTURE_VALUE3 113
#define IDC_TEXTURE_CAPTION4 114
#define IDC_TEXTURE_VALUE4 115
#define IDC_TEXTURE_CAPTION5 116
#define IDC_TEXTURE_VALUE5 117
#define IDC_TEXTURE_CODE_BAR 118
#define IDC_TEXTURE_CODE 119
#define IDC_TEXTURE_HELP 998

// Bitmaps addressed by number.
#define IDB_INTRO 1
