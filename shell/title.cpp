/*
 * Builds the window title and the status bar's fields from the view flags, PointMode and ToolRows.
 * UpdateTitle restarts TitleBuffer at BaseTitle, then appends the view, then the mode, then one
 * part for each armed row whose mode matches, in table order. Every appended tool part also
 * overwrites the status message, so "Ready" stays only when no named tool is armed, and otherwise
 * the last matching row wins. For example, with ActivateTool armed in Point Mode the title ends "-
 * Point Mode - Activate Point" and the message reads "Activate Point".
 */
#include "shell/title.h"

#include <stdio.h>
#include <string.h>

#include "scene/util.h"
#include "view/mousetool.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/toolstate.h"

// The Set Cursor tool is named twice, at the head and again after the
// camera tools; the message field ends with the second.
const ToolRow ToolRows[TOOL_ROW_COUNT] = {
    {&SetCursorTool, ToolRow::ANY_MODE, " - Set Cursor Position", &CommandBusy},
    {&ZoomTool, ToolRow::ANY_MODE, " - Zoom", nullptr},
    {&SetViewerTool, ToolRow::ANY_MODE, " - Set Viewer Pos", &CommandBusy},
    {&SetTargetTool, ToolRow::ANY_MODE, " - Set Target Pos", &CommandBusy},
    {&SetCursorTool, ToolRow::ANY_MODE, " - Set Cursor Pos", &CommandBusy},
    {&AddPointTool, ToolRow::ANY_MODE, " - Add Point", &AddBusy},
    {&AddSphereTool, ToolRow::ANY_MODE, " - Add Sphere", &AddBusy},
    {&AddLampTool, ToolRow::ANY_MODE, " - Add Lamp", &AddBusy},
    {&ActivateTool, ToolRow::POINT_MODE, " - Activate Point", &CommandBusy},
    {&ActivateTool, ToolRow::OBJECT_MODE, " - Activate Objects", &CommandBusy},
    {&DeactivateTool, ToolRow::POINT_MODE, " - DeActivate Point", &CommandBusy},
    {&DeactivateTool, ToolRow::OBJECT_MODE, " - DeActivate Objects", &CommandBusy},
    {&MoverTool, ToolRow::ANY_MODE, " - Mover", &CommandBusy},
    {&TwistTool, ToolRow::ANY_MODE, " - Twist", &CommandBusy},
    {&AddPolygonTool, ToolRow::ANY_MODE, " - Add Polygon", &AddBusy},
    {&AddAnnulusTool, ToolRow::ANY_MODE, " - Add Anulous", &AddBusy},
    {&AddSuperQuadricTool, ToolRow::ANY_MODE, " - Add SuperQuadric", &AddBusy},
    {&AddParallelogramTool, ToolRow::ANY_MODE, " - Add Parallelogram", &AddBusy},
    {&AddWaveSourceTool, ToolRow::ANY_MODE, " - Add WaveSource", &AddBusy},
    {&AddSpinTool, ToolRow::ANY_MODE, " - Add Spin", &AddBusy},
    {&AddExtrudeTool, ToolRow::ANY_MODE, " - Add Extrude", &AddBusy},
    {&PointMergeTool, ToolRow::ANY_MODE, " - Point Merge", &AddBusy},
    {&DragPointTool, ToolRow::ANY_MODE, nullptr, &AddBusy},
};

namespace {

// Appends to the title without ever passing the end of its buffer.
void appendTitle(const char* part)
{
    // strnlen is capped at TEXT_BUFFER_SIZE - 1, so used always leaves room for at least the
    // terminator; with a 64-byte buffer and 60 bytes used, only 3 more characters fit and the rest
    // is truncated.
    const size_t used = strnlen(TitleBuffer, TEXT_BUFFER_SIZE - 1);
    snprintf(TitleBuffer + used, TEXT_BUFFER_SIZE - used, "%s", part);
}

// A tool part of the title; the status message shows the last one.
void toolPart(bool armed, const char* part)
{
    if (!armed)
        return;
    appendTitle(part);
    // Every titlePart in ToolRows begins with the three characters " - ", which this offset skips.
    SetStatusMessage(StatusBar, part + 3);  // without the leading " - "
}

bool inMode(ToolRow::Mode mode)
{
    // ANY_MODE always matches; otherwise POINT_MODE matches a nonzero PointMode and OBJECT_MODE
    // matches zero.
    return mode == ToolRow::ANY_MODE || (mode == ToolRow::POINT_MODE) == (PointMode != 0);
}

}  // namespace

int UpdateTitle(HWND hwnd)
{
    // Without a buffer nothing is rebuilt: the title and the status fields keep their old text.
    if (!TitleBuffer)
        return 0;
    snprintf(TitleBuffer, TEXT_BUFFER_SIZE, "%s", BaseTitle);

    if (PerspectiveView) {
        appendTitle(" - PERSPECTIVE");
        SetStatusView(StatusBar, "CAMERA");
    } else {
        const struct {
            uint8_t flag;
            const char* part;
            const char* field;
        } views[] = {{FrontView, " - FRONT", "FRONT"}, {SideView, " - SIDE", "SIDE"}, {TopView, " - TOP", "TOP"}};
        // Each set flag appends its part, so if several were set, all would be named and the
        // status view field would keep the last of front, side and top.
        for (const auto& view : views) {
            if (view.flag) {
                appendTitle(view.part);
                SetStatusView(StatusBar, view.field);
            }
        }
    }

    appendTitle(PointMode ? " - Point Mode" : " - Object Mode");
    SetStatusMode(StatusBar, PointMode ? "Point" : "Object");
    SetStatusMessage(StatusBar, "Ready");

    // Rows without a part, such as DragPointTool's, add nothing to either the title or the
    // message.
    for (const ToolRow& tool : ToolRows)
        if (tool.titlePart)
            toolPart(*tool.flag && inMode(tool.mode), tool.titlePart);

    // The result is always 0, whatever was appended.
    SetWindowTextA(hwnd, TitleBuffer);
    return 0;
}
