// The toolbars on the real main window: their layout, the fixed strip, the
// click tracking of a button and the commands a click sends.
#include <windowsx.h>

#include "resources/ids.h"
#include "tests/support/testsupport.h"
#include "view/statusbar.h"
#include "view/toolbar.h"

using qntest::MainWindowTest;

namespace {

constexpr COLORREF kRaised = RGB(255, 255, 255);
constexpr COLORREF kPressed = RGB(96, 96, 96);

class ToolbarTest : public MainWindowTest {
protected:
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }
    static int property(HWND toolbar, const char* name)
    {
        return int(reinterpret_cast<INT_PTR>(GetPropA(toolbar, name)));
    }
    // A button's top-left corner in its toolbar's client area.
    static POINT placeOf(HWND button)
    {
        RECT r;
        GetWindowRect(button, &r);
        POINT at = {r.left, r.top};
        ScreenToClient(GetParent(button), &at);
        return at;
    }
    // Presses the button at `down`, moves through `moves` and lets go at the
    // last place (all in button coordinates): the moves and the release wait
    // in the queue that the click tracking reads.
    static void press(HWND button, std::initializer_list<POINT> moves)
    {
        POINT last = {5, 5};
        for (const POINT& p : moves) {
            PostMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            last = p;
        }
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    }
    // The top-left pixel: the light edge of a raised button, the dark edge
    // of a pressed one.
    static COLORREF cornerOf(HWND button)
    {
        UpdateWindow(button);
        HDC dc = GetDC(button);
        const COLORREF colour = GetPixel(dc, 0, 0);
        ReleaseDC(button, dc);
        return colour;
    }
};

TEST_F(ToolbarTest, TheToolsToolboxLaysOutTwoRowsOfFour)
{
    command(CMD_TOOLS_TOOLBOX);
    ASSERT_NE(ToolsToolbox, nullptr);

    const POINT expected[TOOLS_BUTTON_COUNT] = {{2, 2},   {36, 2}, {70, 2}, {104, 2}, {0, 0},
                                               {2, 36}, {36, 36}, {70, 36}, {104, 36}};
    for (int k = 0; k < TOOLS_BUTTON_COUNT; ++k) {
        SCOPED_TRACE(k);
        if (ToolsButtons[k].style & TB_LAYOUT) {
            EXPECT_EQ(ToolsButtons[k].window, nullptr);
            continue;
        }
        ASSERT_NE(ToolsButtons[k].window, nullptr);
        EXPECT_EQ(GetParent(ToolsButtons[k].window), ToolsToolbox);
        const POINT at = placeOf(ToolsButtons[k].window);
        EXPECT_EQ(at.x, expected[k].x);
        EXPECT_EQ(at.y, expected[k].y);
    }
    EXPECT_EQ(property(ToolsToolbox, "WIDE"), 2 * GetSystemMetrics(SM_CXBORDER) + 138);
    EXPECT_EQ(property(ToolsToolbox, "TALL"), GetSystemMetrics(SM_CYMENU) + 70 + 3 * GetSystemMetrics(SM_CYBORDER));
    // The frame holds the last row and column whole.
    RECT client;
    GetClientRect(ToolsToolbox, &client);
    EXPECT_EQ(client.right, 138);
    EXPECT_EQ(client.bottom, 70);
    EXPECT_EQ(GetFocus(), window());
    char caption[32];
    GetWindowTextA(ToolsToolbox, caption, sizeof caption);
    EXPECT_STREQ(caption, "Tools Toolbox");
}

TEST_F(ToolbarTest, TheFloatingToolbarIsTwoWideAndElevenRowsTall)
{
    command(CMD_TOOLS_FLOAT_TOOLBAR);
    ASSERT_NE(FloatToolbar, nullptr);
    EXPECT_EQ(property(FloatToolbar, "TALL"), GetSystemMetrics(SM_CYMENU) + 376 + 3 * GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(property(FloatToolbar, "WIDE"), 2 * GetSystemMetrics(SM_CXBORDER) + 70);
    const POINT last = placeOf(FloatButtons[FLOAT_BUTTON_COUNT - 1].window);
    EXPECT_EQ(last.x, 36);
    EXPECT_EQ(last.y, 2 + 10 * 34);
}

TEST_F(ToolbarTest, TheFixedStripTakesThirtySixPixelsOfTheClientAndGivesThemBack)
{
    // The strip comes up with the program.
    ASSERT_NE(FixedToolbar, nullptr);
    EXPECT_EQ(property(FixedToolbar, "TALL"), 36);
    const POINT first = placeOf(FixedButtons[1].window);
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 2);
    RECT with;
    GetClientRect(window(), &with);

    command(CMD_TOOLS_FIXED_TOOLBAR);
    EXPECT_EQ(FixedToolbar, nullptr);
    RECT without;
    GetClientRect(window(), &without);
    EXPECT_EQ(without.bottom - with.bottom, 36);

    command(CMD_TOOLS_FIXED_TOOLBAR);
    ASSERT_NE(FixedToolbar, nullptr);
    RECT again;
    GetClientRect(window(), &again);
    EXPECT_EQ(again.bottom, with.bottom);
    // It lies under the menu bar, over the client's first 36 rows.
    POINT origin = {0, 0};
    ClientToScreen(window(), &origin);
    RECT strip;
    GetWindowRect(FixedToolbar, &strip);
    EXPECT_EQ(strip.top, origin.y - 36);
    EXPECT_EQ(strip.left, origin.x);
}

TEST_F(ToolbarTest, AClickSendsTheButtonsCommandAndADragOffSendsNothing)
{
    command(CMD_VIEW_TOOLBOX);
    ASSERT_NE(ViewToolbox, nullptr);
    HWND coordinates = nullptr;
    for (const ToolButton& b : ViewButtons)
        if (b.command == CMD_VIEW_COORDINATES)
            coordinates = b.window;
    ASSERT_NE(coordinates, nullptr);
    ASSERT_EQ(CoordinatesWindow, nullptr);
    const COLORREF up = cornerOf(coordinates);
    ASSERT_EQ(up, kRaised);

    press(coordinates, {{40, 5}});  // off the button, released there
    EXPECT_EQ(CoordinatesWindow, nullptr);
    EXPECT_EQ(cornerOf(coordinates), up);

    press(coordinates, {{40, 5}, {6, 6}});  // off and back on
    EXPECT_NE(CoordinatesWindow, nullptr);
    EXPECT_EQ(cornerOf(coordinates), up);

    press(coordinates, {});  // a plain click toggles it off again
    EXPECT_EQ(CoordinatesWindow, nullptr);
}

TEST_F(ToolbarTest, AButtonIsDrawnDownWhileHeldAndUpAfterwards)
{
    command(CMD_VIEW_TOOLBOX);
    HWND front = ViewButtons[0].window;
    ASSERT_NE(front, nullptr);
    const COLORREF up = cornerOf(front);
    ASSERT_EQ(up, kRaised);
    // Seen from inside the tracking: a message the loop dispatches reads
    // the corner while the button is held.
    static COLORREF held;
    static HWND watched;
    watched = front;
    held = up;
    const UINT_PTR timer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) { held = [] {
        HDC dc = GetDC(watched);
        const COLORREF c = GetPixel(dc, 0, 0);
        ReleaseDC(watched, dc);
        return c;
    }(); });
    ASSERT_NE(timer, 0u);
    // The release waits behind the timer.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(watched, WM_LBUTTONUP, 0, MAKELPARAM(40, 5));
    });
    SendMessageA(front, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    KillTimer(nullptr, timer);

    EXPECT_EQ(held, kPressed);
    EXPECT_EQ(cornerOf(front), up);
    EXPECT_EQ(ViewButtons[0].state, TB_UP);
}

TEST_F(ToolbarTest, LosingTheMouseOrMeetingQuitEndsTheTrackingWithoutACommand)
{
    command(CMD_VIEW_TOOLBOX);
    HWND coordinates = ViewButtons[6].window;
    ASSERT_EQ(ViewButtons[6].command, CMD_VIEW_COORDINATES);

    // Cancel mode takes the capture away; the release that follows is no click.
    PostMessageA(coordinates, WM_CANCELMODE, 0, 0);
    PostMessageA(coordinates, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(coordinates, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(CoordinatesWindow, nullptr);
    EXPECT_EQ(ViewButtons[6].state, TB_UP);
    EXPECT_NE(GetCapture(), coordinates);
    MSG stale;
    while (PeekMessageA(&stale, coordinates, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) {
    }

    PostQuitMessage(7);
    SendMessageA(coordinates, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(CoordinatesWindow, nullptr);
    EXPECT_NE(GetCapture(), coordinates);
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

TEST_F(ToolbarTest, ClosingAToolboxFromItsSystemMenuLetsTheCommandOpenItAgain)
{
    command(CMD_OBJECTS_TOOLBOX);
    ASSERT_NE(ObjectsToolbox, nullptr);
    SendMessageA(ObjectsToolbox, WM_SYSCOMMAND, SC_CLOSE, 0);
    qntest::PumpUntilIdle();
    EXPECT_EQ(ObjectsToolbox, nullptr);
    for (const ToolButton& b : ObjectsButtons)
        EXPECT_EQ(b.window, nullptr);

    command(CMD_OBJECTS_TOOLBOX);
    EXPECT_NE(ObjectsToolbox, nullptr);
    command(CMD_OBJECTS_TOOLBOX);
    EXPECT_EQ(ObjectsToolbox, nullptr);
}

// Sets the system's caption font for this session only (not stored) and puts
// the former one back when it goes.
class CaptionFontScope {
public:
    explicit CaptionFontScope(const LOGFONTA& font)
    {
        saved_.cbSize = sizeof saved_;
        set_ = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof saved_, &saved_, 0) != FALSE;
        if (!set_)
            return;
        NONCLIENTMETRICSA changed = saved_;
        changed.lfCaptionFont = font;
        set_ = SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, 0) != FALSE;
    }
    ~CaptionFontScope()
    {
        if (set_)
            SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof saved_, &saved_, 0);
    }
    CaptionFontScope(const CaptionFontScope&) = delete;
    CaptionFontScope& operator=(const CaptionFontScope&) = delete;
    bool set() const { return set_; }

private:
    NONCLIENTMETRICSA saved_ = {};
    bool set_ = false;
};

// Every captioned toolbar shows its caption whole: the text, in the caption
// font, ends before the close button begins. The "Objects Toolbox" caption
// was cut by its close button. Besides the system's own caption font, a
// wider one (as another display's may be) must fit too.
TEST_F(ToolbarTest, EveryCaptionFitsBeforeTheCloseButton)
{
    const struct {
        unsigned command;
        HWND* toolbar;
    } cases[] = {{CMD_TOOLS_TOOLBOX, &ToolsToolbox},
                 {CMD_OBJECTS_TOOLBOX, &ObjectsToolbox},
                 {CMD_VIEW_TOOLBOX, &ViewToolbox},
                 {CMD_TOOLS_FLOAT_TOOLBAR, &FloatToolbar}};
    NONCLIENTMETRICSA system = {};
    system.cbSize = sizeof system;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof system, &system, 0));
    LOGFONTA wider = system.lfCaptionFont;
    {
        // The wider font: the same height, each letter twice its usual width.
        HDC dc = GetDC(nullptr);
        HFONT font = CreateFontIndirectA(&system.lfCaptionFont);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA text = {};
        GetTextMetricsA(dc, &text);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
        wider.lfWidth = 2 * text.tmAveCharWidth;
    }
    for (const LOGFONTA& captionFont : {system.lfCaptionFont, wider}) {
        CaptionFontScope scope(captionFont);
        ASSERT_TRUE(scope.set());
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = sizeof metrics;
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
        ASSERT_EQ(metrics.lfCaptionFont.lfWidth, captionFont.lfWidth);
        for (const auto& c : cases) {
            command(c.command);
            HWND toolbar = *c.toolbar;
            ASSERT_NE(toolbar, nullptr) << c.command;
            char caption[64] = "";
            GetWindowTextA(toolbar, caption, sizeof caption);
            SIZE text = {0, 0};
            HDC dc = GetDC(toolbar);
            HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
            HGDIOBJ old = SelectObject(dc, font);
            GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &text);
            SelectObject(dc, old);
            DeleteObject(font);
            ReleaseDC(toolbar, dc);

            // Along the middle of the caption bar: where the caption's own area
            // begins (after the system menu's icon) and where the close button
            // begins, as the window itself tells them.
            RECT frame;
            GetWindowRect(toolbar, &frame);
            const int y = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
            int captionStart = -1, closeStart = -1;
            for (int x = frame.left; x < frame.right; ++x) {
                const LRESULT hit = SendMessageA(toolbar, WM_NCHITTEST, 0, MAKELPARAM(x, y));
                if (hit == HTCAPTION && captionStart < 0)
                    captionStart = x;
                if (hit == HTCLOSE && closeStart < 0)
                    closeStart = x;
            }
            ASSERT_GE(captionStart, 0) << caption << " width " << captionFont.lfWidth;
            ASSERT_GT(closeStart, captionStart) << caption << " width " << captionFont.lfWidth;
            EXPECT_LE(captionStart + text.cx, closeStart) << caption << " width " << captionFont.lfWidth;
            command(c.command);
        }
    }
}

TEST_F(ToolbarTest, MenuChecksFollowTheButtonsState)
{
    command(CMD_TOOLS_TOOLBOX);
    HMENU menu = GetMenu(window());
    CheckMenuItem(menu, CMD_TOOLS_ROTATOR, MF_BYCOMMAND | MF_CHECKED);
    ToolsButtons[3].state = TB_DOWN;  // the Mover

    SendMessageA(ToolsToolbox, PM_CHECKMENUITEMS, reinterpret_cast<WPARAM>(menu), 0);

    EXPECT_EQ(GetMenuState(menu, CMD_TOOLS_ROTATOR, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(GetMenuState(menu, CMD_TOOLS_MOVER, MF_BYCOMMAND) & MF_CHECKED, 0u);
    ToolsButtons[3].state = TB_UP;
}

}  // namespace
