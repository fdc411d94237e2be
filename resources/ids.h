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

// IDD_GLOBAL: the image, camera, focus and anti-alias fields, and the
// three colour groups, each an edit box per component with its scroll bar.
#define IDC_GLOBAL_OK 131
#define IDC_GLOBAL_CANCEL 132
#define IDC_GLOBAL_GROUP_IMAGE 107
#define IDC_GLOBAL_GROUP_ANTI_ALIAS 108
#define IDC_GLOBAL_GROUP_VIEW 109
#define IDC_GLOBAL_GROUP_FOCUS 110
#define IDC_GLOBAL_GROUP_BACKGROUND 111
#define IDC_GLOBAL_GROUP_HAZE 112
#define IDC_GLOBAL_GROUP_DIFFUSE 113
#define IDC_GLOBAL_TILT 114
#define IDC_GLOBAL_IMAGE_FROM 200
#define IDC_GLOBAL_IMAGE_TO 201
#define IDC_GLOBAL_ROWS 202
#define IDC_GLOBAL_COLUMNS 203
#define IDC_GLOBAL_MODE 204
#define IDC_GLOBAL_BPP 205
#define IDC_GLOBAL_FROM_X 206
#define IDC_GLOBAL_FROM_Y 207
#define IDC_GLOBAL_FROM_Z 208
#define IDC_GLOBAL_AT_X 209
#define IDC_GLOBAL_AT_Y 210
#define IDC_GLOBAL_AT_Z 211
#define IDC_GLOBAL_HAZE_R_BAR 212
#define IDC_GLOBAL_HAZE_G_BAR 213
#define IDC_GLOBAL_HAZE_B_BAR 214
#define IDC_GLOBAL_HAZE_R 215
#define IDC_GLOBAL_HAZE_G 216
#define IDC_GLOBAL_HAZE_B 217
#define IDC_GLOBAL_BACKGROUND_R_BAR 218
#define IDC_GLOBAL_BACKGROUND_G_BAR 219
#define IDC_GLOBAL_BACKGROUND_B_BAR 220
#define IDC_GLOBAL_BACKGROUND_R 221
#define IDC_GLOBAL_BACKGROUND_G 222
#define IDC_GLOBAL_BACKGROUND_B 223
#define IDC_GLOBAL_DIFFUSE_R_BAR 224
#define IDC_GLOBAL_DIFFUSE_G_BAR 225
#define IDC_GLOBAL_DIFFUSE_B_BAR 226
#define IDC_GLOBAL_DIFFUSE_R 227
#define IDC_GLOBAL_DIFFUSE_G 228
#define IDC_GLOBAL_DIFFUSE_B 229
#define IDC_GLOBAL_APERTURE 230
#define IDC_GLOBAL_DISTANCE 231
#define IDC_GLOBAL_REFRACTION 232
#define IDC_GLOBAL_AA_COUNT 233
#define IDC_GLOBAL_AA_THRESHOLD 234

// The small parameter and transform dialogs share the Help button, and the
// shaded frame most of them draw around their fields.
#define IDC_PARAM_HELP 998
#define IDC_PARAM_FRAME 101

// IDD_SUPERQ
#define IDC_SUPERQ_EPS0 101
#define IDC_SUPERQ_EPS1 102
#define IDC_SUPERQ_SCALE_X 103
#define IDC_SUPERQ_SCALE_Y 104
#define IDC_SUPERQ_SCALE_Z 105
#define IDC_SUPERQ_ROT_X 106
#define IDC_SUPERQ_ROT_Y 107
#define IDC_SUPERQ_ROT_Z 108

// IDD_WAVE
#define IDC_WAVE_FRAME 999
#define IDC_WAVE_AMPLITUDE 101
#define IDC_WAVE_DAMPING 102

// IDD_LAMP
#define IDC_LAMP_SPHERICAL 102
#define IDC_LAMP_DIRECTIONAL 103
#define IDC_LAMP_RED 104
#define IDC_LAMP_GREEN 105
#define IDC_LAMP_BLUE 106
#define IDC_LAMP_RED_BAR 107
#define IDC_LAMP_GREEN_BAR 108
#define IDC_LAMP_BLUE_BAR 109

// IDD_SPIN
#define IDC_SPIN_SECTIONS 102

// IDD_EXTRUDE
#define IDC_EXTRUDE_DEPTH 102

// IDD_ROT_AXIS
#define IDC_AXIS_X 102
#define IDC_AXIS_Y 103
#define IDC_AXIS_Z 104

// IDD_ROTATOR and IDD_SCALER
#define IDC_PIVOT_CURSOR 102
#define IDC_PIVOT_CENTER 103
#define IDC_PIVOT_X 104
#define IDC_PIVOT_Y 105
#define IDC_PIVOT_Z 106

// IDD_CORD
#define IDC_CORD_ABSOLUTE 101
#define IDC_CORD_RELATIVE 102
#define IDC_CORD_X 103
#define IDC_CORD_GROUP_TYPE 104
#define IDC_CORD_Y 105
#define IDC_CORD_Z 106
#define IDC_CORD_GROUP_COORDINATES 109

// IDD_LISSA
#define IDC_LISSA_R 101
#define IDC_LISSA_A 102
#define IDC_LISSA_B 103
#define IDC_LISSA_EXP_X 104
#define IDC_LISSA_EXP_Y 105
#define IDC_LISSA_EXP_Z 106
#define IDC_LISSA_RADIUS 107
#define IDC_LISSA_COUNT 108
#define IDC_LISSA_VIEW 109
#define IDC_LISSA_METHOD 110
#define IDC_LISSA_GROUP_EXPONENT 111
#define IDC_LISSA_GROUP_CURVE 112
#define IDC_LISSA_GROUP_SPHERES 113
#define IDC_LISSA_GROUP_VIEW 114
#define IDC_LISSA_GROUP_OUTPUT 115
#define IDC_LISSA_SPHERE 116
#define IDC_LISSA_TRIANGLE 117

// Bitmaps addressed by number.
#define IDB_INTRO 1
