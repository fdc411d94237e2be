// The scene painter, the backing store and the screen furniture drawn over
// the picture.
#include <string.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "shell/inifile.h"
#include "tests/support/viewfixture.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/statusbar.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

using qntest::DibSurface;
using qntest::ViewTest;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF colourOf(ColorIndex c) { return ColorTable[c]; }

// A small scene at scale 1 in the FRONT view over 640 x 480 (centre 320, 240):
// a triangle whose edge A-B runs along window row 158 from x 120 to 220, a
// lone point at (420, 322), the camera at (120, 364), the target at
// (520, 364) and the cursor at (320, 116).
class PainterTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        a = AddPoint(-200, 100, 0);
        b = AddPoint(-100, 100, 0);
        c = AddPoint(-150, 150, 0);
        lone = AddPoint(100, -100, 0);
        face = AddFace(OBJ_POLYGON, a, b, c);
        SetPoint(PT_CAMERA, -200, -150, 0);
        SetPoint(PT_TARGET, 200, -150, 0);
        SetPoint(PT_CURSOR, 0, 150, 0);
    }

    void paint()
    {
        SelectColorPen(dib.dc(), BLACK);
        PaintScene(window(), dib.dc());
    }

    COLORREF edge() const { return dib.pixel(170, 158); }
    COLORREF loneOutline() const { return dib.pixel(419, 321); }
    COLORREF loneCentre() const { return dib.pixel(420, 322); }
    COLORREF originCross() const { return dib.pixel(324, 240); }
    COLORREF cursorCross() const { return dib.pixel(324, 116); }
    COLORREF cameraTargetLine() const { return dib.pixel(320, 364); }
    // A body pixel of the camera picture, which is drawn inverted over black.
    COLORREF cameraIcon() const { return dib.pixel(120 - 16 + 6, 364 - 16 + 13); }

    DibSurface dib{640, 480};
    int32_t a = 0, b = 0, c = 0, lone = 0;
    ObjectRec* face = nullptr;
};

TEST_F(PainterTest, PaintsEveryElement)
{
    paint();
    EXPECT_EQ(edge(), colourOf(DESELECTEDOBJECTCOLOR));
    EXPECT_EQ(loneOutline(), colourOf(DESELECTEDPOINTCOLOR));
    EXPECT_EQ(originCross(), colourOf(ORIGINCOLOR));
    EXPECT_EQ(cursorCross(), colourOf(CURSORCOLOR));
    EXPECT_EQ(cameraTargetLine(), colourOf(ORIGINCOLOR));
    EXPECT_EQ(cameraIcon(), RGB(192, 192, 192));
}

TEST_F(PainterTest, SelectedItemsHaveTheirColours)
{
    face->header.active = 1;
    PointTable[lone]->active = 1;
    paint();
    EXPECT_EQ(edge(), colourOf(SELECTEDOBJECTCOLOR));
    EXPECT_EQ(loneOutline(), colourOf(SELECTEDPOINTCOLOR));
}

TEST_F(PainterTest, PointCloudDrawsNoObjectsAndPointsAsPixels)
{
    PointCloud = 1;
    paint();
    EXPECT_EQ(edge(), kBlack);
    EXPECT_EQ(loneOutline(), kBlack);
    EXPECT_EQ(loneCentre(), colourOf(DESELECTEDPOINTCOLOR));
}

// A camera a million units away: the line to it leaves the target in its
// true direction, 8289 rows over 1,000,200 columns, so 50 columns left of
// the target at (520, 364) it lies less than a row higher.
TEST_F(PainterTest, LineToAFarCameraKeepsItsDirection)
{
    SetPoint(PT_CAMERA, -1e6, 9850, 0);
    paint();
    std::vector<int> rows;
    for (int y = 0; y < 480; ++y)
        if (dib.pixel(470, y) != kBlack)
            rows.push_back(y);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0], 364 - 50 * 8289.0 / 1000200.0, 1.0);
    EXPECT_EQ(dib.pixel(470, rows[0]), colourOf(ORIGINCOLOR));
}

TEST_F(PainterTest, PreviewDrawsNoPointMarkers)
{
    PreviewMode = 1;
    paint();
    EXPECT_EQ(loneOutline(), kBlack);
    EXPECT_EQ(edge(), colourOf(DESELECTEDOBJECTCOLOR));
    EXPECT_EQ(originCross(), colourOf(ORIGINCOLOR));
    EXPECT_EQ(cursorCross(), colourOf(CURSORCOLOR));
}

TEST_F(PainterTest, IconsAreLeftOutWhenHiddenOrInTheCameraView)
{
    IconsHidden = 1;
    paint();
    EXPECT_EQ(cameraIcon(), kBlack);
    EXPECT_EQ(cameraTargetLine(), kBlack);

    // The camera view sets the same flags on entry that hide them there.
    IconsHidden = 0;
    PerspectiveView = 1;
    PerspectiveDistance = 1000.0;
    DibSurface other(640, 480);
    PaintScene(window(), other.dc());
    EXPECT_EQ(other.pixel(120 - 16 + 6, 364 - 16 + 13), kBlack);
}

TEST_F(PainterTest, MoverLeavesOutWhatItMoves)
{
    face->header.active = 1;
    PointTable[lone]->active = 1;
    MoverTool = 1;
    paint();
    EXPECT_EQ(edge(), kBlack);
    EXPECT_EQ(loneOutline(), kBlack);
    EXPECT_EQ(originCross(), colourOf(ORIGINCOLOR));
}

TEST_F(PainterTest, CurrentItemIsHighlighted)
{
    CurrentPoint = lone;
    paint();
    EXPECT_EQ(loneOutline(), colourOf(SELECTEDPOINTCOLOR));

    DibSurface other(640, 480);
    PointMode = 0;
    CurrentObject = 0;
    SELECTEDOBJECTCOLOR = GREEN;
    PaintScene(window(), other.dc());
    EXPECT_EQ(other.pixel(170, 158), colourOf(MAGENTA));
    // Its vertices, in the selected-object colour.
    EXPECT_EQ(other.pixel(119, 157), colourOf(GREEN));
}

TEST_F(PainterTest, PendingViewKeyStopsThePaint)
{
    PostMessageA(window(), WM_KEYDOWN, VK_LEFT, 0);
    paint();
    EXPECT_EQ(edge(), kBlack);
    EXPECT_EQ(loneOutline(), kBlack);
    EXPECT_EQ(originCross(), kBlack);
    MSG msg;
    while (PeekMessageA(&msg, window(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

TEST_F(PainterTest, NothingIsPaintedWithoutADatabase)
{
    FreeDatabase();
    paint();
    RedrawSelection(dib.dc(), WHITE, WHITE);
    EXPECT_EQ(originCross(), kBlack);
}

TEST_F(PainterTest, ViewKeysAreRecognised)
{
    const struct {
        UINT msg;
        WPARAM key;
        bool pending;
    } cases[] = {
        {WM_KEYDOWN, VK_LEFT, true},   {WM_KEYDOWN, VK_NEXT, true}, {WM_KEYDOWN, VK_TAB, true},
        {WM_KEYDOWN, VK_F9, true},     {WM_KEYDOWN, VK_F2, false},  {WM_KEYDOWN, VK_F10, false},
        {WM_SYSKEYDOWN, VK_F10, true}, {WM_SYSKEYDOWN, VK_F9, false}, {WM_CHAR, VK_LEFT, false},
    };
    for (const auto& c : cases) {
        PostMessageA(window(), c.msg, c.key, 0);
        EXPECT_EQ(ViewKeyPending(window()), c.pending) << c.msg << " " << c.key;
        // The peek leaves the key in the queue for the message loop.
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, window(), c.msg, c.msg, PM_REMOVE));
    }
    EXPECT_FALSE(ViewKeyPending(window()));
}

TEST_F(PainterTest, RedrawSelectionDrawsTheActiveItemsAndMarkers)
{
    face->header.active = 1;
    PointTable[lone]->active = 1;
    RedrawSelection(dib.dc(), LIGHTGREEN, YELLOW);
    EXPECT_EQ(edge(), colourOf(LIGHTGREEN));
    EXPECT_EQ(loneOutline(), colourOf(YELLOW));
    // The cross spans 5 scene units: at scale 1, five pixels across.
    EXPECT_EQ(dib.pixel(324, 240), colourOf(ORIGINCOLOR));
    EXPECT_EQ(BoxCorners[0].x, 315);
    EXPECT_EQ(BoxCorners[1].x, 325);
    // The camera marker, a sphere of radius 5 on the camera.
    EXPECT_EQ(dib.pixel(125, 364), colourOf(VIEWERCOLOR));
    EXPECT_EQ(dib.pixel(519, 363), colourOf(TARGETCOLOR));
    EXPECT_EQ(cursorCross(), colourOf(CURSORCOLOR));
}

// Drawing a rubber box twice leaves the picture exactly as it was.
TEST_F(PainterTest, RubberBoxesDrawnTwiceLeaveNoTrace)
{
    paint();
    std::vector<COLORREF> before;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 1)
            before.push_back(dib.pixel(x, y));

    long half = 0;
    DrawZoomBox(dib.dc(), 100, &half);
    EXPECT_EQ(half, (320 - 100) * 240 / 320);
    EXPECT_NE(dib.pixel(320 + 220, 240), kBlack);
    DrawZoomBox(dib.dc(), 100, &half);

    BoxCorners[0] = {150, 180};
    BoxCorners[1] = {190, 140};
    SelectColorPen(dib.dc(), YELLOW);
    DrawActivatorBox(dib.dc(), R2_XORPEN);
    EXPECT_EQ(dib.pixel(150, 160), colourOf(YELLOW));
    EXPECT_EQ(GetROP2(dib.dc()), R2_COPYPEN);
    DrawActivatorBox(dib.dc(), R2_XORPEN);

    size_t k = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 1)
            ASSERT_EQ(dib.pixel(x, y), before[k++]) << x << "," << y;
}

TEST_F(PainterTest, ZoomBoxOfANarrowClientDrawsNothing)
{
    ResetView(1, 480);
    long half = 77;
    DrawZoomBox(dib.dc(), 0, &half);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(dib.pixel(0, 240), kBlack);
}

// The prompt and the axis indicator draw through the window's own device
// context, which the tools keep pens and modes in.
TEST_F(PainterTest, PromptAndAxesLeaveTheWindowContextAsItWas)
{
    HDC own = MainDrawContext.windowDC;
    ASSERT_NE(own, nullptr);
    SelectColorPen(own, GREEN);
    SetTextColor(own, RGB(1, 2, 3));
    SetROP2(own, R2_XORPEN);
    const HGDIOBJ pen = GetCurrentObject(own, OBJ_PEN);
    const HGDIOBJ font = GetCurrentObject(own, OBJ_FONT);

    ShowPrompt(window(), std::string(200, 'x').c_str());
    ShowPrompt(window(), "Select Point to merge");
    for (void (*setView)() : {SetFrontView, SetTopView, SetSideView}) {
        setView();
        DrawAxisIndicator(window());
    }

    EXPECT_EQ(GetCurrentObject(own, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(own, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(own), RGB(1, 2, 3));
    EXPECT_EQ(GetROP2(own), R2_XORPEN);
    SetROP2(own, R2_COPYPEN);
}

TEST_F(PainterTest, ResizeKeepsWindowAndBackingStoreEqual)
{
    ShowWindow(window(), SW_SHOWNOACTIVATE);
    HWND coordinates = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, window(), nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    CoordinatesWindow = coordinates;
    HWND toolbar = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 10, window(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetPropA(toolbar, "TALL", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(30)));
    FixedToolbar = toolbar;
    SetWindowPos(window(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    qntest::PumpUntilIdle();
    FixedToolbar = nullptr;
    RECT strip;
    GetWindowRect(toolbar, &strip);
    RemovePropA(toolbar, "TALL");
    DestroyWindow(toolbar);

    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(ClientWidth, client.right);
    EXPECT_EQ(ClientHeight, client.bottom);
    EXPECT_EQ(CenterX, client.right / 2);
    EXPECT_EQ(CenterY, client.bottom / 2);
    BITMAP info = {};
    ASSERT_TRUE(GetObjectA(MainDrawContext.backingBitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, client.right);
    EXPECT_EQ(info.bmHeight, client.bottom);
    EXPECT_EQ(GetCurrentObject(MainDrawContext.memoryDC, OBJ_BITMAP), MainDrawContext.backingBitmap);

    RECT placed;
    GetWindowRect(coordinates, &placed);
    MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, ClientWidth - 100);
    EXPECT_EQ(placed.top, ClientHeight - (StatusBar ? 110 : 80));
    // The fixed toolbar spans the client width at its own height.
    EXPECT_EQ(strip.right - strip.left, ClientWidth);
    EXPECT_EQ(strip.bottom - strip.top, 30);
    CoordinatesWindow = nullptr;
    DestroyWindow(coordinates);

    // A full repaint into the window, copied to the backing store, comes back
    // whole through WM_PAINT.
    HDC own = MainDrawContext.windowDC;
    PatBlt(own, 0, 0, ClientWidth, ClientHeight, BLACKNESS);
    PaintScene(window(), own);
    BitBlt(MainDrawContext.memoryDC, 0, 0, ClientWidth, ClientHeight, own, 0, 0, SRCCOPY);
    const COLORREF painted = GetPixel(own, CenterX + 4, CenterY);
    EXPECT_EQ(painted, colourOf(ORIGINCOLOR));
    PatBlt(own, 0, 0, ClientWidth, ClientHeight, BLACKNESS);
    InvalidateRect(window(), nullptr, FALSE);
    UpdateWindow(window());
    EXPECT_EQ(GetPixel(own, CenterX + 4, CenterY), painted);
    EXPECT_EQ(GetPixel(MainDrawContext.memoryDC, CenterX + 4, CenterY), painted);
}

// The icons are inverted onto the picture: drawn a second time, each
// leaves the picture as it was.
TEST_F(PainterTest, IconsCancelWhenDrawnTwice)
{
    HBRUSH brush = CreateSolidBrush(RGB(40, 90, 160));
    RECT all = {0, 0, 640, 480};
    FillRect(dib.dc(), &all, brush);
    DeleteObject(brush);
    for (const char* name : {"CAMERA", "TARGET"}) {
        HBITMAP icon = LoadBitmapA(GetModuleHandleA(nullptr), name);
        ASSERT_NE(icon, nullptr) << name;
        BITMAP info = {};
        GetObjectA(icon, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 32) << name;
        EXPECT_EQ(info.bmHeight, 32) << name;

        DrawBitmap(dib.dc(), icon, 100, 100, SRCINVERT);
        int changed = 0;
        for (int y = 100; y < 132; ++y)
            for (int x = 100; x < 132; ++x)
                changed += dib.pixel(x, y) != RGB(40, 90, 160);
        EXPECT_GT(changed, 50) << name;
        DrawBitmap(dib.dc(), icon, 100, 100, SRCINVERT);
        for (int y = 100; y < 132; ++y)
            for (int x = 100; x < 132; ++x)
                ASSERT_EQ(dib.pixel(x, y), RGB(40, 90, 160)) << name << " " << x << "," << y;
        DeleteObject(icon);
    }
}

// WM_PAINT restores the window from the backing store and draws the axis
// indicator over it when the axes are shown; the indicator does not reach
// the backing store.
TEST_F(PainterTest, PaintCopiesTheBackingStoreAndDrawsTheAxes)
{
    if (StatusBar)
        ToggleStatusBar();  // it would cover the indicator's corner
    ShowWindow(window(), SW_SHOWNOACTIVATE);
    qntest::PumpUntilIdle();
    RECT client;
    GetClientRect(window(), &client);
    ResetView(static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom));
    HDC own = MainDrawContext.windowDC;
    PatBlt(MainDrawContext.memoryDC, 0, 0, ClientWidth, ClientHeight, BLACKNESS);
    SetPixel(MainDrawContext.memoryDC, 200, 20, RGB(255, 0, 0));
    PatBlt(own, 0, 0, ClientWidth, ClientHeight, WHITENESS);
    AxesShown = 1;
    InvalidateRect(window(), nullptr, FALSE);
    UpdateWindow(window());

    EXPECT_EQ(GetPixel(own, 200, 20), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(own, 201, 20), RGB(0, 0, 0));
    const int y0 = ClientHeight - 60;
    EXPECT_EQ(GetPixel(own, 10, y0 + 30), colourOf(AXISCOLOR));
    EXPECT_EQ(GetPixel(own, 30, y0 + 50), colourOf(AXISCOLOR));
    EXPECT_EQ(GetPixel(MainDrawContext.memoryDC, 10, y0 + 30), RGB(0, 0, 0));
}

// The "Status" popup of a long operation stays out of the backing store:
// a repaint requested while it is open must not come back as a picture of
// it after it has closed.
TEST_F(PainterTest, RepaintUnderTheStatusPopupKeepsItOutOfTheBackingStore)
{
    ShowWindow(window(), SW_SHOWNOACTIVATE);
    qntest::PumpUntilIdle();
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    UpdateWindow(popup);
    RECT area;
    GetWindowRect(popup, &area);
    MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&area), 2);
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    HDC own = MainDrawContext.windowDC;
    const COLORREF background = colourOf(BACKGROUNDCOLOR);
    ASSERT_NE(GetPixel(own, x, y), background) << "the popup is not drawn where it stands";

    SendMessageA(window(), PM_REDRAW, 0, 0);
    CloseStatusPopup();
    qntest::PumpUntilIdle();

    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(GetPixel(MainDrawContext.memoryDC, x, y), background);
    EXPECT_EQ(GetPixel(own, x, y), background);
}

// The window's own device context as it shows now.
void captureWindow(HWND hwnd, const DibSurface& into, int width, int height)
{
    HDC dc = GetDC(hwnd);
    BitBlt(into.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

// The screen furniture drawn through a device context of its own, on the
// real main window.
class FurnitureTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (StatusBar)
            ToggleStatusBar();  // it would cover the axis indicator's corner
        SetWindowPos(window(), nullptr, 0, 0, 760, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window(), SW_SHOWNOACTIVATE);
        qntest::PumpUntilIdle();
        GetClientRect(window(), &client);
        ResetView(static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom));
    }
    void TearDown() override
    {
        PerspectiveView = 0;
        SetFrontView();
        ViewTest::TearDown();
    }
    RECT client = {};
};

struct AxisCase {
    const char* name;
    void (*setView)();
    uint8_t perspective;
    const char* vertical;
    const char* horizontal;
};

class AxisLabelTest : public FurnitureTest, public ::testing::WithParamInterface<AxisCase> {};

// A full repaint with the axes shown labels the view's two axes: each
// label's glyphs, in the axis colour, are those of its text in the system
// font at its place.
TEST_P(AxisLabelTest, NameTheViewsAxes)
{
    const AxisCase& c = GetParam();
    AXISCOLOR = YELLOW;
    AxesShown = 1;
    c.setView();
    PerspectiveView = c.perspective;
    SendMessageA(window(), PM_REDRAW, 0, 0);
    DibSurface shown(client.right, client.bottom);
    captureWindow(window(), shown, client.right, client.bottom);

    const int y0 = client.bottom - 60;
    const struct {
        const char* text;
        int x, y;
    } labels[2] = {{c.vertical, 2, y0 + 6}, {c.horizontal, 44, y0 + 42}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.text);
        DibSurface expected(client.right, client.bottom);
        PatBlt(expected.dc(), 0, 0, client.right, client.bottom, WHITENESS);
        TextOutA(expected.dc(), label.x, label.y, label.text, 2);
        SIZE size = {};
        GetTextExtentPoint32A(expected.dc(), label.text, 2, &size);
        ASSERT_GT(size.cx, 0);
        int glyph = 0, differing = 0;
        for (int y = label.y; y < label.y + size.cy; ++y)
            for (int x = label.x; x < label.x + size.cx; ++x) {
                const bool ink = expected.pixel(x, y) == RGB(0, 0, 0);
                glyph += ink;
                differing += ink != (shown.pixel(x, y) == RGB(255, 255, 0));
            }
        EXPECT_GT(glyph, 10);
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, AxisLabelTest,
                         ::testing::Values(AxisCase{"front", SetFrontView, 0, "+Y", "+X"},
                                           AxisCase{"camera", SetFrontView, 1, "+Y", "+X"},
                                           AxisCase{"side", SetSideView, 0, "+Y", "+Z"},
                                           AxisCase{"top", SetTopView, 0, "+Z", "+X"}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

// A prompt shows its first 79 characters: a longer text looks exactly like
// its first 79, which differ from its first 78.
TEST_F(FurnitureTest, PromptIsCutAt79Characters)
{
    std::string text;
    for (int k = 0; k < 10; ++k)
        text += "0123456789";
    const int width = client.right;
    const int height = 40;
    auto promptOf = [&](const std::string& shown, const DibSurface& into) {
        ShowPrompt(window(), shown.c_str());
        captureWindow(window(), into, width, height);
    };
    auto same = [&](const DibSurface& a, const DibSurface& b) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };
    DibSurface whole(width, height), first79(width, height), first78(width, height);
    promptOf(text, whole);
    promptOf(text.substr(0, 79), first79);
    promptOf(text.substr(0, 78), first78);
    EXPECT_TRUE(same(whole, first79));
    EXPECT_FALSE(same(first79, first78)) << "the 79th character is shown";

    // The prompt fits this window: its last cell is left of the right edge.
    DibSurface blank(width, height);
    promptOf("", blank);
    int rightmost = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (first79.pixel(x, y) != blank.pixel(x, y) && x > rightmost)
                rightmost = x;
    EXPECT_GT(rightmost, 0);
    EXPECT_LT(rightmost, width - 10);
}

}  // namespace
