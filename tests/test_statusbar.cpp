// The status bar, the "Status" progress popup and the coordinates window,
// as children of the real main window.
#include <string.h>

#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "tests/support/testsupport.h"
#include "view/coordwnd.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/statuspopup.h"

using qntest::DibSurface;
using qntest::MainWindowTest;
using qntest::PumpUntilIdle;

namespace {

// --- Field geometry as a pure function --------------------------------------

struct GeometryCase {
    // Label used as the gtest name suffix of each instantiated case, through the name generator
    // lambda of the suite.
    const char* name;
    // Inputs to ComputeStatusBarLayout in its argument order: border thickness b, bar height,
    // width of the message field (field 0), width of every other field, and the bar's bottom y.
    // The bar's top is expected at bottom minus height.
    int b, height, messageWidth, fieldWidth, bottom;
    // Expected left x of each field's frame, field 0 first. For b = 2, W1 = 120 and W2 = 60 the
    // pattern gives 16, then 34 + 120 = 154, then steps of 18 + 60 = 78: 232, 310, 388 and 466.
    int frameLeft[STATUS_FIELD_COUNT];
    // Field 1 in full: the lines, the text box and the text origin.
    RECT top, left, bottomLine, right, textBox;
    // Where field 1's text is drawn: in both cases x is frameLeft + 3b and y is top + 4b, e.g. 117
    // + 3 = 120 and 0 + 4 = 4 for the one-pixel border.
    POINT origin;
};

// RECT has no equality operator, so the four edges are compared one by one.
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle as (left,top)-(right,bottom) so a failing comparison prints the actual
// value.
std::string showRect(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Parameterized only by GeometryCase and makes no window, so these cases exercise the layout
// arithmetic alone.
class StatusGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Checks the bar's vertical span, each field's frame position and width, then field 1 edge by
// edge.
TEST_P(StatusGeometryTest, FieldsFollowTheBorderAndWidths)
{
    const GeometryCase& c = GetParam();
    const StatusBarLayout layout = ComputeStatusBarLayout(c.b, c.height, c.messageWidth, c.fieldWidth, c.bottom);
    EXPECT_EQ(layout.top, c.bottom - c.height);
    EXPECT_EQ(layout.bottom, c.bottom);
    for (int k = 0; k < STATUS_FIELD_COUNT; ++k) {
        EXPECT_EQ(layout.fields[k].frameLeft, c.frameLeft[k]) << "field " << k;
        // Only field 0 takes the message width; every other field takes fieldWidth.
        EXPECT_EQ(layout.fields[k].width, k == 0 ? c.messageWidth : c.fieldWidth) << "field " << k;
    }
    // Field 1 stands as the sample for the full set of lines; the other fields are covered only
    // through frameLeft and width.
    const StatusFieldGeometry& f = layout.fields[1];
    EXPECT_TRUE(sameRect(f.topLine, c.top)) << showRect(f.topLine);
    EXPECT_TRUE(sameRect(f.leftLine, c.left)) << showRect(f.leftLine);
    EXPECT_TRUE(sameRect(f.bottomLine, c.bottomLine)) << showRect(f.bottomLine);
    EXPECT_TRUE(sameRect(f.rightLine, c.right)) << showRect(f.rightLine);
    EXPECT_TRUE(sameRect(f.textBox, c.textBox)) << showRect(f.textBox);
    EXPECT_EQ(f.textOrigin.x, c.origin.x);
    EXPECT_EQ(f.textOrigin.y, c.origin.y);
}

// Trace for b = 1: top is 20 - 20 = 0; field 1 spans x 117 to 167. Its top line covers row 3 (top
// + 3b); the left and right lines run from row 3 up to row 18 exclusive (bottom - 2b); the bottom
// line is row 17 (bottom - 3b); the text box fills the inside from x 118, row 4 to x 167, row 17.
// For b = 2 the same offsets, doubled over top 20, give 26, 28, 44 and 46.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StatusGeometryTest,
    ::testing::Values(
        // F0 = 8b, F1 = 17b + W1, then 9b + W2 further per field.
        GeometryCase{"OnePixelBorder", 1, 20, 100, 50, 20, {8, 117, 176, 235, 294, 353},
                     {117, 3, 167, 4}, {117, 3, 118, 18}, {117, 17, 167, 18}, {167, 3, 168, 18},
                     {118, 4, 167, 17}, {120, 4}},
        GeometryCase{"TwoPixelBorderInATallerBar", 2, 30, 120, 60, 50, {16, 154, 232, 310, 388, 466},
                     {154, 26, 214, 28}, {154, 26, 156, 46}, {154, 44, 214, 46}, {214, 26, 216, 46},
                     {156, 28, 214, 44}, {160, 28}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// --- Windows -------------------------------------------------------------

RECT childRect(HWND child)
{
    // Zero-filled so that a failed GetWindowRect leaves an empty rectangle rather than
    // uninitialized values.
    RECT r = {};
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates; mapping the two corner points into the parent's
    // client area lets tests compare against ClientWidth, ClientHeight and the parent's client
    // rectangle.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Pixels of the window inside r (client coordinates) that differ from
// `background`.
int inkIn(HWND hwnd, const RECT& r, COLORREF background)
{
    // Reads through the window's own DC, so it counts what is on screen now. The rectangle is
    // half-open: right and bottom are excluded.
    HDC dc = GetDC(hwnd);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Pixels GetPixel cannot read come back as CLR_INVALID and are not counted. A result
            // of 0 can therefore mean blank or unreadable, which is why tests that rely on ink
            // first assert a positive count.
            if (c != CLR_INVALID && c != background)
                ++ink;
        }
    ReleaseDC(hwnd, dc);
    return ink;
}

std::string windowClass(HWND hwnd)
{
    // Starts empty so a failed call yields ""; class names longer than 63 characters are cut by
    // the call.
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string windowText(HWND hwnd)
{
    // Starts empty so a failed call yields ""; titles longer than 63 characters are cut.
    char text[64] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Fixture over the real main window. The status globals (StatusBar, StatusPopup, CoordinatesWindow
// and the field texts) are shared by every test, so each test has to begin and end in a known
// state.
class StatusWindowsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Shown without activation so its children paint on screen, where inkIn and BitBlt read
        // them back.
        ShowWindow(window(), SW_SHOWNOACTIVATE);
        PumpUntilIdle();
        // Every test starts without the bar, whatever the start-up opened.
        if (StatusBar)
            ToggleStatusBar();
        // The second pump lets a close, and the repaint of the strip it uncovered, finish before
        // the test body runs.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Runs after the base TearDown has destroyed the main window, so it checks that each
        // child's global handle was cleared along with it.
        EXPECT_EQ(StatusBar, nullptr) << "the bar goes with the main window";
        EXPECT_EQ(CoordinatesWindow, nullptr);
        EXPECT_EQ(StatusPopup, nullptr);
    }
    void openBar()
    {
        // ToggleStatusBar both opens and closes, so it is called only when no bar exists; with a
        // bar open it would close it.
        if (!StatusBar)
            ToggleStatusBar();
        ASSERT_NE(StatusBar, nullptr);
        // Lets the new bar finish its first paint before any pixels are read.
        PumpUntilIdle();
    }
    static bool redrawPosted(HWND hwnd)
    {
        MSG msg;
        // PM_NOREMOVE leaves the message queued; the range PM_REDRAW to PM_REDRAW restricts the
        // peek to that one message for hwnd.
        return PeekMessageA(&msg, hwnd, PM_REDRAW, PM_REDRAW, PM_NOREMOVE) != 0;
    }
};

TEST_F(StatusWindowsTest, MeasuredFieldsFitTheWindowAndTheirTexts)
{
    openBar();
    RECT client;
    GetClientRect(StatusBar, &client);
    // Recomputed from the same globals the bar uses, with the bar's real client height as the
    // bottom.
    const StatusBarLayout layout =
        ComputeStatusBarLayout(StatusBorder, StatusBarHeight, StatusMessageWidth, StatusFieldWidth, client.bottom);
    const StatusFieldGeometry& z = layout.fields[STATUS_FIELD_COUNT - 1];
    // The last field's right line lies b pixels past its width, hence the extra StatusBorder in
    // the sum.
    EXPECT_LE(z.frameLeft + z.width + StatusBorder, 640) << "the Z field must fit a 640-pixel window";

    HDC dc = GetDC(StatusBar);
    // Text extents below are measured in the bar's own font, selected here and restored before the
    // DC is released.
    HGDIOBJ old = SelectObject(dc, StatusBarFont);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // Seven borders cover the frame rows around the text: 4b above the text box and 3b below it,
    // as in the geometry cases, so the box height is exactly one line of the font.
    EXPECT_EQ(StatusBarHeight, metrics.tmHeight + metrics.tmExternalLeading + 7 * StatusBorder);
    struct Sample {
        int field;
        const char* text;
    };
    // The widest expected texts per field: long messages, view and mode names, and the widest
    // coordinate forms. Each must end inside its text box when drawn from the text origin.
    for (const Sample& s : {Sample{0, "DeActivate Objects"}, Sample{0, "Add Parallelogram"}, Sample{1, "CAMERA"},
                            Sample{2, "Object"}, Sample{3, " 00000.00"}, Sample{5, "-00000.00"}}) {
        SIZE size;
        GetTextExtentPoint32A(dc, s.text, int(strlen(s.text)), &size);
        const StatusFieldGeometry& f = layout.fields[s.field];
        EXPECT_LE(f.textOrigin.x + size.cx, f.textBox.right) << s.text;
    }
    SelectObject(dc, old);
    ReleaseDC(StatusBar, dc);
}

TEST_F(StatusWindowsTest, NewBarSitsAtTheBottomWithItsFirstTexts)
{
    // A leftover message is planted first, to show that opening the bar resets the texts instead
    // of keeping old ones.
    snprintf(StatusMessageText, sizeof StatusMessageText, "stale");
    openBar();
    EXPECT_EQ(windowClass(StatusBar), "StatBar");
    EXPECT_EQ(windowText(StatusBar), "Test");
    EXPECT_EQ(GetParent(StatusBar), window());
    const RECT r = childRect(StatusBar);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, ClientHeight - StatusBarHeight);
    EXPECT_EQ(r.right, ClientWidth);
    EXPECT_EQ(r.bottom, ClientHeight);
    EXPECT_STREQ(StatusMessageText, "Ready");
    EXPECT_STREQ(StatusViewText, "FRONT");
    EXPECT_STREQ(StatusModeText, "Point");
    EXPECT_STREQ(StatusXText, " 00000.00");
    EXPECT_STREQ(StatusYText, " 00000.00");
    EXPECT_STREQ(StatusZText, " 00000.00");

    // A resize of the main window moves the bar with its bottom edge.
    for (const SIZE size : {SIZE{500, 400}, SIZE{720, 560}}) {
        // SWP_NOMOVE keeps the position so only cx and cy change; these are outer sizes, so the
        // expectations read the client rectangle back.
        SetWindowPos(window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpUntilIdle();
        RECT client;
        GetClientRect(window(), &client);
        const RECT moved = childRect(StatusBar);
        EXPECT_EQ(moved.left, 0) << size.cx;
        EXPECT_EQ(moved.top, client.bottom - StatusBarHeight) << size.cx;
        EXPECT_EQ(moved.right, client.right) << size.cx;
        EXPECT_EQ(moved.bottom, client.bottom) << size.cx;
    }

    // The bar's own messages change nothing in the program.
    EXPECT_EQ(SendMessageA(StatusBar, WM_COMMAND, CMD_EXIT, 0), 0);
    EXPECT_EQ(SendMessageA(StatusBar, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_TRUE(IsWindow(StatusBar));
}

TEST_F(StatusWindowsTest, SettersStoreCutAndRefreshTheirFields)
{
    openBar();
    // Numbers are formatted as "%5.2f": 1.5 becomes " 1.50", padded to five characters, while
    // -12.25 needs six and gets no pad.
    SetStatusX(StatusBar, 1.5);
    EXPECT_STREQ(StatusXText, " 1.50");
    SetStatusY(StatusBar, -12.25);
    EXPECT_STREQ(StatusYText, "-12.25");
    // 1e12 formats as "1000000000000.00", sixteen characters; keeping the first 11 leaves
    // "10000000000".
    SetStatusZ(StatusBar, 1e12);
    EXPECT_STREQ(StatusZText, "10000000000") << "cut to 11 characters";
    SetStatusView(StatusBar, "CAMERA");
    EXPECT_STREQ(StatusViewText, "CAMERA");
    SetStatusMode(StatusBar, "Object-and-more-than-eleven");
    EXPECT_STREQ(StatusModeText, "Object-and-");
    // 300 characters in, only the first 127 kept.
    const std::string longText(300, 'm');
    SetStatusMessage(StatusBar, longText.c_str());
    EXPECT_EQ(std::string(StatusMessageText), longText.substr(0, 127));
    // An empty message is stored as empty, not replaced by "Ready".
    SetStatusMessage(StatusBar, "");
    EXPECT_STREQ(StatusMessageText, "");

    // A fresh bar shows " 00000.00" until the first refresh gives "%5.2f".
    ToggleStatusBar();
    // Closing and reopening brings back the initial " 00000.00" texts; the first refresh rewrites
    // them in "%5.2f", so a zero becomes " 0.00".
    openBar();
    RefreshStatusFields(StatusBar);
    EXPECT_STREQ(StatusXText, " 0.00");
    EXPECT_STREQ(StatusYText, " 0.00");
    EXPECT_STREQ(StatusZText, " 0.00");
    EXPECT_STREQ(StatusViewText, "FRONT");
}

TEST_F(StatusWindowsTest, ClosedBarLosesWhatIsSet)
{
    openBar();
    ToggleStatusBar();
    EXPECT_EQ(StatusBar, nullptr);
    // The close posts PM_REDRAW to the main window instead of painting at once; the peek leaves it
    // queued.
    EXPECT_TRUE(redrawPosted(window())) << "the strip the bar covered is repainted";
    // With no bar, whether the handle passed is null or the now-null StatusBar, setters and
    // refresh change none of the stored texts.
    SetStatusMessage(nullptr, "Add Point");
    SetStatusX(nullptr, 7.0);
    SetStatusView(StatusBar, "TOP");
    RefreshStatusFields(nullptr);
    EXPECT_STREQ(StatusMessageText, "Ready");
    EXPECT_STREQ(StatusXText, " 00000.00");
    EXPECT_STREQ(StatusViewText, "FRONT");
    // Reopening starts from "Ready" and "FRONT", not from anything sent while the bar was closed.
    openBar();
    EXPECT_STREQ(StatusMessageText, "Ready");
    EXPECT_STREQ(StatusViewText, "FRONT");
}

TEST_F(StatusWindowsTest, PaintedBarLooksSunken)
{
    openBar();
    RECT client;
    GetClientRect(StatusBar, &client);
    // Painting into an off-screen DIB of the bar's client size makes the pixel reads independent
    // of anything covering the window on screen.
    DibSurface dib(client.right, client.bottom);
    PaintStatusBar(StatusBar, dib.dc());

    const int b = StatusBorder;
    const StatusBarLayout layout =
        ComputeStatusBarLayout(b, StatusBarHeight, StatusMessageWidth, StatusFieldWidth, client.bottom);
    // T and B are the bar's top and bottom rows in bar client coordinates.
    const int T = layout.top;
    const int B = layout.bottom;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF dark = GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_NE(face, shadow);
    // The colour checks need the face to differ from both bevel colours, or every line would also
    // read as face.
    ASSERT_NE(face, highlight);

    // Expected from the top down: one dark row at T, highlight at T + b, then face from T + 2b.
    EXPECT_EQ(dib.pixel(client.right / 2, T), dark) << "dark top edge";
    EXPECT_EQ(dib.pixel(client.right / 2, T + b), highlight);
    EXPECT_EQ(dib.pixel(client.right / 2, T + 2 * b), face);
    EXPECT_EQ(dib.pixel(2, B - 1), face) << "left margin and bottom band";
    EXPECT_EQ(dib.pixel(client.right - 1, (T + B) / 2), face) << "right of the last field";
    // Vertical middle of the text box, between T + 4b and B - 3b; for the one-pixel geometry case,
    // T = 0 and B = 20 give (4 + 17) / 2 = 10.
    const int middle = (T + 4 * b + B - 3 * b) / 2;
    for (int k = 0; k < STATUS_FIELD_COUNT; ++k) {
        const StatusFieldGeometry& f = layout.fields[k];
        SCOPED_TRACE("field " + std::to_string(k));
        // Shadow on top and left and highlight on bottom and right give each field its sunken
        // frame; the right line sits at frameLeft + width, just past the text box.
        EXPECT_EQ(dib.pixel(f.frameLeft + f.width / 2, T + 3 * b), shadow) << "top line";
        EXPECT_EQ(dib.pixel(f.frameLeft, middle), shadow) << "left line";
        EXPECT_EQ(dib.pixel(f.frameLeft + f.width / 2, B - 3 * b), highlight) << "bottom line";
        EXPECT_EQ(dib.pixel(f.frameLeft + f.width, middle), highlight) << "right line";
        EXPECT_EQ(dib.pixel(f.frameLeft + f.width - 1, middle), face) << "text box beyond the text";
        EXPECT_EQ(dib.pixel(f.frameLeft + f.width + b, middle), face) << "gap after the field";
        // Counts pixels in exactly the button-text colour; more than 5 shows that the field's
        // initial text was drawn.
        int ink = 0;
        for (int y = f.textBox.top; y < f.textBox.bottom; ++y)
            for (int x = f.textBox.left; x < f.textBox.right; ++x)
                ink += dib.pixel(x, y) == text;
        EXPECT_GT(ink, 5) << "the field's text";
    }
}

TEST_F(StatusWindowsTest, SetterDrawsOnlyItsOwnField)
{
    openBar();
    HDC dc = GetDC(StatusBar);
    // Painted through a window DC first, so the later reads see a complete bar on screen.
    PaintStatusBar(StatusBar, dc);
    ReleaseDC(StatusBar, dc);
    RECT client;
    GetClientRect(StatusBar, &client);
    const StatusBarLayout layout = ComputeStatusBarLayout(StatusBorder, StatusBarHeight, StatusMessageWidth,
                                                          StatusFieldWidth, client.bottom);
    const StatusFieldGeometry& message = layout.fields[0];
    const StatusFieldGeometry& view = layout.fields[1];
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Asserting ink first rules out GetPixel returning CLR_INVALID everywhere, which would make
    // every count zero.
    ASSERT_GT(inkIn(StatusBar, view.textBox, face), 0) << "window pixels can be read back";
    const int viewInk = inkIn(StatusBar, view.textBox, face);

    // 100 W characters are wider than the message text box, so the setter's drawing has to stay
    // clipped to that box.
    SetStatusMessage(StatusBar, std::string(100, 'W').c_str());
    EXPECT_GT(inkIn(StatusBar, message.textBox, face), 0);
    // The strip from just past the message field's right line to the view field's left edge, over
    // the height of the frame lines.
    const RECT gap = {message.frameLeft + message.width + StatusBorder, message.topLine.top, view.frameLeft,
                      message.rightLine.bottom};
    EXPECT_EQ(inkIn(StatusBar, gap, face), 0) << "the text stays inside its box";
    // An unchanged ink count shows the view field was not redrawn differently by the message
    // setter.
    EXPECT_EQ(inkIn(StatusBar, view.textBox, face), viewInk);
}

TEST_F(StatusWindowsTest, BarThatCannotBeMadeIsReported)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // With its window class unregistered, the bar cannot be created, which drives the error path.
    ASSERT_TRUE(UnregisterClassA("StatBar", instance));
    ToggleStatusBar();
    // Registered again right after the failed toggle, so openBar at the end can create the bar.
    ASSERT_TRUE(RegisterStatusBarClass(instance));
    EXPECT_EQ(StatusBar, nullptr);
    // boxes is the fixture's record of message boxes shown; exactly one error box is expected,
    // with the hand icon.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Open StatBar Window");
    EXPECT_EQ(boxes.boxes()[0].caption, "System Error");
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, UINT(MB_ICONHAND));
    openBar();  // the next try works
}

// --- Progress popup --------------------------------------------------------

TEST_F(StatusWindowsTest, PopupOpensOnceInTheLowerRightCorner)
{
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(StatusPopup, popup);
    EXPECT_EQ(windowClass(popup), "StatusWindowClass");
    EXPECT_EQ(windowText(popup), "Status");
    const RECT r = childRect(popup);
    // 200 by 100, flush with the lower right corner of the main window's client area.
    EXPECT_EQ(r.left, ClientWidth - 200);
    EXPECT_EQ(r.top, ClientHeight - 100);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 100);
    // Opening the popup does not give it the keyboard focus.
    EXPECT_NE(GetFocus(), popup);

    EXPECT_EQ(OpenStatusPopup(), popup) << "an open popup is reused";
    // No second window of the popup's class exists after the first, so the second open made no new
    // window.
    EXPECT_EQ(FindWindowExA(window(), popup, "StatusWindowClass", nullptr), nullptr);
    CloseStatusPopup();
    EXPECT_EQ(StatusPopup, nullptr);
    EXPECT_FALSE(IsWindow(popup));

    openBar();
    popup = OpenStatusPopup();
    // With the bar open, the popup sits 30 pixels higher.
    EXPECT_EQ(childRect(popup).top, ClientHeight - 130) << "above the status bar";
    CloseStatusPopup();
}

TEST_F(StatusWindowsTest, PopupDrawsItsThreeLines)
{
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    PumpUntilIdle();
    RECT client;
    GetClientRect(popup, &client);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // The glyph rows of each line (the cells are 15 pixels apart).
    const RECT lines[3] = {{10, 2, client.right, 14}, {10, 17, client.right, 29}, {10, 32, client.right, 44}};
    for (const RECT& line : lines)
        ASSERT_EQ(inkIn(popup, line, background), 0);

    // A null text draws nothing.
    EXPECT_EQ(SendMessageA(popup, WM_COMMAND, STATUS_LINE_2, 0), 0);
    EXPECT_EQ(inkIn(popup, lines[1], background), 0);

    const UINT ids[3] = {STATUS_LINE_1, STATUS_LINE_2, STATUS_LINE_3};
    for (int k = 0; k < 3; ++k) {
        SendMessageA(popup, WM_COMMAND, ids[k], reinterpret_cast<LPARAM>("LOADED 12345"));
        // Painted at once or, when the last paint was too recent on the
        // popup's clock, by its timer at the next pump.
        Sleep(30);
        // The 30 ms wait outlasts the popup's paint interval, so this pump lets its timer paint
        // any text held back.
        PumpUntilIdle();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(inkIn(popup, lines[j], background) > 0, j <= k) << "line " << j << " after " << k;
    }
    RECT left = {0, 0, 10, 47};
    // Nothing is drawn left of x 10 on any of the three lines.
    EXPECT_EQ(inkIn(popup, left, background), 0) << "texts start at x 10";

    // CMD_EXIT with a text does not close the popup; without one it does.
    EXPECT_EQ(SendMessageA(popup, WM_COMMAND, CMD_EXIT, reinterpret_cast<LPARAM>("x")), 0);
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(StatusPopup, popup);
    // Without a text, CMD_EXIT returns 1, destroys the popup and clears StatusPopup.
    EXPECT_EQ(SendMessageA(popup, WM_COMMAND, CMD_EXIT, 0), 1);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(StatusPopup, nullptr);
}

TEST_F(StatusWindowsTest, PaddedTextCoversALongerEarlierOne)
{
    HWND popup = OpenStatusPopup();
    PumpUntilIdle();
    RECT client;
    GetClientRect(popup, &client);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    SendMessageA(popup, WM_COMMAND, STATUS_LINE_1, reinterpret_cast<LPARAM>("Reassigning Connections "));
    // The tail starts at x 90, past where "Sort" ends but inside the long first text.
    RECT tail = {90, 2, client.right, 17};
    ASSERT_GT(inkIn(popup, tail, background), 0);
    // Each text comes after the popup's paint interval, so it is painted at once.
    Sleep(20);
    SendMessageA(popup, WM_COMMAND, STATUS_LINE_1, reinterpret_cast<LPARAM>("Sort"));
    // A shorter text is drawn over the old one without clearing the line first, so the old tail
    // remains.
    EXPECT_GT(inkIn(popup, tail, background), 0) << "nothing is erased first";
    Sleep(20);
    // The 80 padding spaces paint over the old tail, leaving only background. The temporary string
    // lives until the end of the full expression, which covers the whole SendMessageA call.
    SendMessageA(popup, WM_COMMAND, STATUS_LINE_1, reinterpret_cast<LPARAM>(("Sort" + std::string(80, ' ')).c_str()));
    EXPECT_EQ(inkIn(popup, tail, background), 0);
    CloseStatusPopup();
}

// The popup's client area as it must look with `texts` painted on a fresh
// background: the system font at x 10 of rows 2, 17 and 32, as a device
// context draws by default.
struct PopupPicture {
    // 200 by 100, the popup's outer size, which covers its client area.
    explicit PopupPicture(HWND popup) : dib(200, 100)
    {
        GetClientRect(popup, &client);
    }
    // Copies what the popup shows now.
    void capture(HWND popup)
    {
        // Copies from the popup's screen DC, so the picture is what is visible at this moment.
        HDC dc = GetDC(popup);
        BitBlt(dib.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(popup, dc);
    }
    void draw(const char* const texts[3])
    {
        // GetSysColorBrush returns a system-owned brush, so it is used without being deleted.
        FillRect(dib.dc(), &client, GetSysColorBrush(COLOR_WINDOW));
        // The rows are the popup's line cells, 15 pixels apart; a null text leaves its line blank.
        const int rows[3] = {2, 17, 32};
        for (int k = 0; k < 3; ++k)
            if (texts[k])
                TextOutA(dib.dc(), 10, rows[k], texts[k], static_cast<int>(strlen(texts[k])));
    }
    // Pixels that differ from `other`.
    int differences(const PopupPicture& other) const
    {
        // Compares only this picture's client area; both pictures must come from the same popup,
        // so their client rectangles match.
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                count += dib.pixel(x, y) != other.dib.pixel(x, y);
        return count;
    }
    DibSurface dib;
    RECT client = {};
};

// What a load does: a report per record, each padded over the one before.
std::vector<std::string> reports(int count)
{
    // Six trailing spaces follow each report; for i = 9 the text is "Reading Face 9" and six
    // spaces.
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back("Reading Face " + std::to_string(i) + "      ");
    return texts;
}

void sendLine(HWND popup, UINT id, const std::string& text)
{
    // SendMessageA is synchronous, so text's buffer is alive for the whole call.
    SendMessageA(popup, WM_COMMAND, id, reinterpret_cast<LPARAM>(text.c_str()));
}

// Copies the popup's client area at the moment it is hidden on its way out.
HWND closingPopup = nullptr;
// A hook procedure takes no user data, so the popup to watch, the picture to fill and whether it
// was filled are globals, set just before the hook is installed.
PopupPicture* closingPicture = nullptr;
bool closingCaptured = false;

// WH_CALLWNDPROC runs before each message sent to a window of this thread; the popup is captured
// once, at its first WM_SHOWWINDOW with wParam FALSE, i.e. as it is hidden.
LRESULT CALLBACK captureOnHide(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == closingPopup && call->message == WM_SHOWWINDOW && !call->wParam &&
        !closingCaptured) {
        closingPicture->capture(call->hwnd);
        closingCaptured = true;
    }
    // The call is passed on in every case so other hooks in the chain still run.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(StatusWindowsTest, PopupPaintsTheLatestTextsWhenItCloses)
{
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    PumpUntilIdle();
    // 299 pairs of reports sent back to back within the paint interval, so most of them are held
    // back rather than painted.
    const std::vector<std::string> burst = reports(300);
    for (size_t i = 0; i + 1 < burst.size(); ++i) {
        sendLine(popup, STATUS_LINE_1, burst[i]);
        sendLine(popup, STATUS_LINE_3, "Layer " + burst[i]);
    }
    // A report after the interval is painted at once; the next ones, right
    // behind it, wait.
    Sleep(20);
    sendLine(popup, STATUS_LINE_1, burst[burst.size() - 2]);
    sendLine(popup, STATUS_LINE_1, burst.back());
    sendLine(popup, STATUS_LINE_3, "Layer " + burst.back());
    PopupPicture shown(popup), expected(popup);
    shown.capture(popup);
    const std::string last = "Layer " + burst.back();
    const char* const final[3] = {burst.back().c_str(), nullptr, last.c_str()};
    expected.draw(final);
    ASSERT_GT(shown.differences(expected), 0) << "a burst within 15 ms is held back, not painted text by text";

    closingPopup = popup;
    closingPicture = &shown;
    closingCaptured = false;
    // Installed for this thread only, around CloseStatusPopup, so the capture happens during the
    // close, while the popup still exists.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, captureOnHide, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    CloseStatusPopup();
    UnhookWindowsHookEx(hook);
    closingPopup = nullptr;
    ASSERT_TRUE(closingCaptured);
    // Equality means the popup painted its latest held texts before it was hidden.
    EXPECT_EQ(shown.differences(expected), 0);
}

TEST_F(StatusWindowsTest, PopupPaintsAHeldBackTextAtTheNextPump)
{
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    PumpUntilIdle();
    const std::vector<std::string> burst = reports(50);
    for (const std::string& text : burst)
        sendLine(popup, STATUS_LINE_2, text);
    Sleep(20);
    // The wait makes this the first send after the interval, so it paints; the next one, right
    // behind it, is held.
    sendLine(popup, STATUS_LINE_2, "Reading Face 0      ");  // painted at once
    sendLine(popup, STATUS_LINE_2, burst.back());           // held back
    PopupPicture shown(popup), expected(popup);
    const char* const final[3] = {nullptr, burst.back().c_str(), nullptr};
    expected.draw(final);
    shown.capture(popup);
    ASSERT_GT(shown.differences(expected), 0);
    // Waiting past the interval and pumping lets the popup's timer paint the held text with no
    // further send.
    Sleep(40);
    PumpUntilIdle();
    shown.capture(popup);
    EXPECT_EQ(shown.differences(expected), 0);
    CloseStatusPopup();
}

TEST_F(StatusWindowsTest, UncoveredPopupShowsTheLatestTexts)
{
    HWND popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    PumpUntilIdle();
    // 200 pairs of sends, most of them held back, so before the redraw the screen can lag behind
    // the stored texts.
    const std::vector<std::string> burst = reports(200);
    for (const std::string& text : burst) {
        sendLine(popup, STATUS_LINE_1, text);
        sendLine(popup, STATUS_LINE_2, "Sorting Points          ");
    }
    // What uncovering does: the area is erased with the class background
    // and painted at once.
    RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PopupPicture shown(popup), expected(popup);
    shown.capture(popup);
    const char* const final[3] = {burst.back().c_str(), "Sorting Points          ", nullptr};
    expected.draw(final);
    // Exact pixel equality means the paint draws each line's latest stored text, not the last one
    // shown.
    EXPECT_EQ(shown.differences(expected), 0);

    // A new popup starts empty.
    CloseStatusPopup();
    // The texts do not carry over: the new popup paints all three lines blank.
    popup = OpenStatusPopup();
    ASSERT_NE(popup, nullptr);
    RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PopupPicture fresh(popup), blank(popup);
    fresh.capture(popup);
    const char* const none[3] = {nullptr, nullptr, nullptr};
    blank.draw(none);
    EXPECT_EQ(fresh.differences(blank), 0);
    CloseStatusPopup();
}

struct DestroyCase {
    const char* name;
    // Address of the global handle that must drop to null when its window goes.
    HWND* handle;
    // Opens the window; for the bar and the coordinates window this is the toggle, which relies on
    // the window starting closed.
    void (*open)();
};

// Wraps OpenStatusPopup, whose HWND result does not fit the void() pointer in DestroyCase.
void openPopup() { OpenStatusPopup(); }

class HandleClearedTest : public StatusWindowsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(HandleClearedTest, HandleIsZeroOnceTheWindowIsGone)
{
    const DestroyCase& c = GetParam();
    c.open();
    ASSERT_NE(*c.handle, nullptr);
    // Destroyed directly rather than through the program's own close path; the global still has to
    // become null.
    DestroyWindow(*c.handle);
    EXPECT_EQ(*c.handle, nullptr);
    // The open function must then make a new window instead of treating a stale handle as open.
    c.open();
    ASSERT_NE(*c.handle, nullptr) << "opens again";
}

INSTANTIATE_TEST_SUITE_P(Windows, HandleClearedTest,
                         ::testing::Values(DestroyCase{"Popup", &StatusPopup, openPopup},
                                           DestroyCase{"Coordinates", &CoordinatesWindow, ToggleCoordinatesWindow},
                                           DestroyCase{"Bar", &StatusBar, ToggleStatusBar}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

// --- Coordinates window ----------------------------------------------------

TEST_F(StatusWindowsTest, CoordinatesWindowTogglesInTheCorner)
{
    ToggleCoordinatesWindow();
    HWND coords = CoordinatesWindow;
    ASSERT_NE(coords, nullptr);
    EXPECT_EQ(windowClass(coords), "CoordinatesWindowClass");
    EXPECT_EQ(windowText(coords), "Coordinates");
    RECT r = childRect(coords);
    // 100 by 80, in the lower right client corner.
    EXPECT_EQ(r.left, ClientWidth - 100);
    EXPECT_EQ(r.top, ClientHeight - 80);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 80);

    // CMD_EXIT with a text is not the close command.
    EXPECT_EQ(SendMessageA(coords, WM_COMMAND, CMD_EXIT, reinterpret_cast<LPARAM>("x")), 0);
    EXPECT_TRUE(IsWindow(coords));
    ToggleCoordinatesWindow();
    EXPECT_EQ(CoordinatesWindow, nullptr);
    EXPECT_FALSE(IsWindow(coords));

    openBar();
    ToggleCoordinatesWindow();
    // With the bar open it sits 30 pixels higher, like the popup.
    EXPECT_EQ(childRect(CoordinatesWindow).top, ClientHeight - 110) << "above the status bar";
}

TEST_F(StatusWindowsTest, BarPushesALowCoordinatesWindowUpOnce)
{
    ToggleCoordinatesWindow();
    ASSERT_NE(CoordinatesWindow, nullptr);
    // Moved to x 50 on the bottom edge, where the bar would cover it.
    MoveWindow(CoordinatesWindow, 50, ClientHeight - 80, 100, 80, TRUE);
    openBar();
    RECT r = childRect(CoordinatesWindow);
    EXPECT_EQ(r.left, 50) << "keeps its x";
    // Pushed up to the same height a new window takes above the bar.
    EXPECT_EQ(r.top, ClientHeight - 110);

    ToggleStatusBar();
    r = childRect(CoordinatesWindow);
    EXPECT_EQ(r.top, ClientHeight - 110) << "turning the bar off does not move it back";

    // A window that sits high enough is left where it is.
    MoveWindow(CoordinatesWindow, 20, 30, 100, 80, TRUE);
    // At y 30 the window is far from the bar, so opening the bar leaves it in place.
    openBar();
    r = childRect(CoordinatesWindow);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);

    // A resize of the main window puts it back in the corner.
    SetWindowPos(window(), nullptr, 0, 0, 560, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    RECT client;
    GetClientRect(window(), &client);
    r = childRect(CoordinatesWindow);
    // The bar is still open, so the corner is 30 pixels above the bottom: for a client bottom of
    // 400, top 290 and bottom 370.
    EXPECT_EQ(r.left, client.right - 100);
    EXPECT_EQ(r.top, client.bottom - 110);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom - 30);
}

TEST_F(StatusWindowsTest, CoordinatesWindowShowsThreeLines)
{
    WriteCoordinatesWindow(1, 2, 3);  // closed: nothing happens
    ToggleCoordinatesWindow();
    PumpUntilIdle();
    HWND coords = CoordinatesWindow;
    RECT client;
    GetClientRect(coords, &client);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // Its own paint already shows the mouse position.
    RECT firstLine = {10, 2, client.right, 15};
    EXPECT_GT(inkIn(coords, firstLine, background), 0);
    // 1e9 checks that a large value still leaves ink on the third line; the exact texts are
    // compared only in ReadoutTest.
    WriteCoordinatesWindow(12.5, -3.25, 1e9);
    for (int top : {2, 17, 32}) {
        RECT line = {10, top, client.right, top + 13};
        EXPECT_GT(inkIn(coords, line, background), 0) << "line at " << top;
    }
    RECT left = {0, 0, 10, client.bottom};
    EXPECT_EQ(inkIn(coords, left, background), 0);
}

// Copies a window's client area as it is on the screen.
void captureClient(HWND hwnd, const DibSurface& into, int width, int height)
{
    // BitBlt from the window DC copies what is on screen now.
    HDC dc = GetDC(hwnd);
    BitBlt(into.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

struct ReadoutCase {
    const char* name;
    void (*setView)();
    // Copied into PerspectiveView; the camera case uses 1 together with the front view.
    uint8_t perspective;
    // The status bar's X, Y and Z fields, then the coordinates window's lines.
    const char* x;
    const char* y;
    const char* z;
    // Expected line texts, X, Y and Z from the top.
    const char* lines[3];
};

// The view and PerspectiveView are globals, so TearDown puts both back before the base teardown
// and later tests start in the front view.
class ReadoutTest : public StatusWindowsTest, public ::testing::WithParamInterface<ReadoutCase> {
protected:
    void TearDown() override
    {
        PerspectiveView = 0;
        SetFrontView();
        StatusWindowsTest::TearDown();
    }
};

// The mouse sits 1.5 across, -2.25 up and 30.75 deep in the view; each view
// shows it in scene axes, in the bar and in the coordinates window, whose
// paint writes it. Nothing is pumped once the mouse is placed: another
// program on the desktop may move the cursor, and the main window would take
// the mouse from there.
TEST_P(ReadoutTest, ShowsTheMouseInSceneAxes)
{
    const ReadoutCase& c = GetParam();
    openBar();
    ToggleCoordinatesWindow();
    HWND coords = CoordinatesWindow;
    ASSERT_NE(coords, nullptr);
    c.setView();
    PerspectiveView = c.perspective;
    PumpUntilIdle();
    MouseScenePos[MOUSE_HORIZONTAL] = 1.5;
    MouseScenePos[MOUSE_VERTICAL] = -2.25;
    MouseScenePos[MOUSE_DEPTH] = 30.75;
    // UpdateWindow runs the pending paint inside this call, before any pump could let a cursor
    // move change the mouse position.
    InvalidateRect(coords, nullptr, TRUE);
    UpdateWindow(coords);

    EXPECT_STREQ(StatusXText, c.x);
    EXPECT_STREQ(StatusYText, c.y);
    EXPECT_STREQ(StatusZText, c.z);

    // The window's lines, drawn as the window draws text by default: the
    // system font, black on white, over the window's background.
    RECT client;
    GetClientRect(coords, &client);
    DibSurface shown(client.right, client.bottom), expected(client.right, client.bottom);
    captureClient(coords, shown, client.right, client.bottom);
    // A brush created here from COLOR_WINDOW is deleted once used.
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(expected.dc(), &client, background);
    DeleteObject(background);
    const int rows[3] = {2, 17, 32};
    for (int k = 0; k < 3; ++k)
        TextOutA(expected.dc(), 10, rows[k], c.lines[k], int(strlen(c.lines[k])));
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ReadoutTest,
    ::testing::Values(
        ReadoutCase{"front", SetFrontView, 0, " 1.50", "-2.25", "30.75",
                    {"X:     1.50  ", "Y:    -2.25  ", "Z:    30.75  "}},
        ReadoutCase{"camera", SetFrontView, 1, " 1.50", "-2.25", "30.75",
                    {"X:     1.50  ", "Y:    -2.25  ", "Z:    30.75  "}},
        ReadoutCase{"side", SetSideView, 0, "30.75", "-2.25", " 1.50",
                    {"X:    30.75  ", "Y:    -2.25  ", "Z:     1.50  "}},
        ReadoutCase{"top", SetTopView, 0, " 1.50", "30.75", "-2.25",
                    {"X:     1.50  ", "Y:    30.75  ", "Z:    -2.25  "}}),
    [](const ::testing::TestParamInfo<ReadoutCase>& info) { return std::string(info.param.name); });

}  // namespace
