// The real picker's eyedropper reads when the pointer moves or the screen changes
// under it: the button follows a pointer moved as a device moves it (XTest) and a
// window that changes colour under a still pointer; a key still captures the colour
// under a resting pointer while the screen changes elsewhere; monitors set and
// removed with the mode on count at once. Run plainly, under a compositing manager
// (TAVRIN_COMPOSITOR=xcompmgr or picom), and on a server without DAMAGE.
#include "Desktop.h"
#include "FlatButtons.h"
#include "LayoutOracle.h"
#include "QtXConnection.h"

#include <QGuiApplication>
#include <QtTest>

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// As a pointer device moves it.
void DeviceMoveTo(const QPoint& P)
{
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FirstScreen()->root,
                        std::int16_t(P.x()), std::int16_t(P.y()), 0);
    Sync();
}

bool CompositorRuns()
{
    xcb_connection_t* C = Connection();
    auto* Atom = xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, 13, "_NET_WM_CM_S0"), nullptr);
    if (!Atom)
        return false;
    auto* Owner = xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Atom->atom), nullptr);
    const bool Owned = Owner && Owner->owner != XCB_WINDOW_NONE;
    std::free(Owner);
    std::free(Atom);
    return Owned;
}

// A window of the test's own in one colour (24-bit TrueColor: the pixel is 0xRRGGBB).
class TPatch {
public:
    explicit TPatch(const QRect& R, std::uint32_t Rgb) : FWindow(xcb_generate_id(Connection()))
    {
        const std::uint32_t Values[] = {Rgb, 1};
        xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, FWindow, FirstScreen()->root, std::int16_t(R.x()),
                          std::int16_t(R.y()), std::uint16_t(R.width()), std::uint16_t(R.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
        xcb_map_window(Connection(), FWindow);
        Sync();
    }
    ~TPatch()
    {
        xcb_destroy_window(Connection(), FWindow);
        Sync();
    }
    void Paint(std::uint32_t Rgb)
    {
        xcb_change_window_attributes(Connection(), FWindow, XCB_CW_BACK_PIXEL, &Rgb);
        xcb_clear_area(Connection(), 0, FWindow, 0, 0, 0, 0);
        Sync();
    }

private:
    xcb_window_t FWindow;
};

} // namespace

class TestE2EEyedropperNews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void followsPointerAndScreen();
    void captureIsRightWhileTheScreenChangesElsewhere();
    void monitorsSetAndRemovedWhileOn();

private:
    QColor Face() const { return UniformColour(FStrip); }
    void Key(const QString& Name);

    TLayoutOracle* FLayout = nullptr;
    QProcess FCompositor;
    TPicker* FPicker = nullptr;
    QRect FStrip; // the button's face left of the label, on the screen
};

void TestE2EEyedropperNews::initTestCase()
{
    FLayout = new TLayoutOracle;
    const QString Compositor = qEnvironmentVariable("TAVRIN_COMPOSITOR");
    if (Compositor.isEmpty())
        return;
    FCompositor.start(Compositor, Compositor == "picom" ? QStringList{"--backend", "xrender"} : QStringList{});
    QVERIFY(FCompositor.waitForStarted());
    // A compositing manager owns _NET_WM_CM_S0 once it runs.
    QTRY_VERIFY_WITH_TIMEOUT(CompositorRuns(), 10000);
    QTest::qWait(500);
    QCOMPARE(FCompositor.state(), QProcess::Running);
}

void TestE2EEyedropperNews::cleanupTestCase()
{
    if (FCompositor.state() != QProcess::NotRunning) {
        FCompositor.terminate();
        FCompositor.waitForFinished(5000);
    }
    delete FLayout;
}

// The picker with the mode switched on by a click on its button.
void TestE2EEyedropperNews::init()
{
    Tool("xsetroot", {"-solid", "#336699"});
    FPicker = new TPicker;
    QVERIFY(!FPicker->WindowId().isEmpty());
    const QRect Button = TLayoutOracle::InWindow(FrmMain->ftbSpoit).translated(FPicker->Geometry().topLeft());
    FStrip = QRect(Button.left() + 2, Button.top() + 4, 5, Button.height() - 8);
    Xdotool({"mousemove", "--sync", QString::number(Button.left() + 4), QString::number(Button.top() + 4)});
    Xdotool({"click", "1"});
}

void TestE2EEyedropperNews::cleanup()
{
    delete FPicker;
    FPicker = nullptr;
}

void TestE2EEyedropperNews::Key(const QString& Name)
{
    FPicker->Focus();
    Xdotool({"key", Name});
}

// A compositing manager paints the root its own way, so the colour under the pointer
// comes from a window of the test's own.
void TestE2EEyedropperNews::followsPointerAndScreen()
{
    TPatch Backdrop({700, 0, 580, 1024}, 0x336699);
    DeviceMoveTo({1100, 100});
    QTRY_COMPARE(Face(), QColor(0x33, 0x66, 0x99));
    // A window appears under the still pointer, then changes colour.
    TPatch Patch({1000, 50, 200, 200}, 0xC8641E);
    QTRY_COMPARE(Face(), QColor(0xC8, 0x64, 0x1E));
    Patch.Paint(0x2E8B57);
    QTRY_COMPARE(Face(), QColor(0x2E, 0x8B, 0x57));
    // Off the window and back onto it.
    DeviceMoveTo({1100, 600});
    QTRY_COMPARE(Face(), QColor(0x33, 0x66, 0x99));
    DeviceMoveTo({1150, 120});
    QTRY_COMPARE(Face(), QColor(0x2E, 0x8B, 0x57));
}

void TestE2EEyedropperNews::captureIsRightWhileTheScreenChangesElsewhere()
{
    TPatch Under({1000, 50, 200, 200}, 0x2E8B57);
    DeviceMoveTo({1100, 100});
    QTRY_COMPARE(Face(), QColor(0x2E, 0x8B, 0x57));
    TPatch Elsewhere({1000, 600, 200, 200}, 0xFFFFFF);
    for (std::uint32_t Rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x123456u}) {
        Elsewhere.Paint(Rgb);
        QTest::qWait(30);
    }
    QCOMPARE(Face(), QColor(0x2E, 0x8B, 0x57));
    Key("a");
    Key("ctrl+w");
    QTRY_COMPARE(Tool("xclip", {"-selection", "clipboard", "-o"}), QString("#2E8B57"));
}

// The root is 1280 wide. A monitor A over its left half takes the screen's output,
// so the pointer on the right half is on no monitor until B covers it.
void TestE2EEyedropperNews::monitorsSetAndRemovedWhileOn()
{
    TPatch Backdrop({700, 0, 580, 1024}, 0x336699);
    DeviceMoveTo({1100, 100});
    QTRY_COMPARE(Face(), QColor(0x33, 0x66, 0x99));
    const QColor Invalid = ColorToQColor(clInvalid);
    auto Restore = qScopeGuard([] {
        QProcess::execute("xrandr", {"--delmonitor", "B"});
        QProcess::execute("xrandr", {"--delmonitor", "A"});
    });
    Tool("xrandr", {"--setmonitor", "A", "640/169x1024/271+0+0", "screen"});
    QTRY_COMPARE(Face(), Invalid);
    Tool("xrandr", {"--setmonitor", "B", "640/169x1024/271+640+0", "none"});
    QTRY_COMPARE(Face(), QColor(0x33, 0x66, 0x99));
    Tool("xrandr", {"--delmonitor", "B"});
    QTRY_COMPARE(Face(), Invalid);
    Key("a");
    Key("ctrl+w");
    QTRY_COMPARE(Tool("xclip", {"-selection", "clipboard", "-o"}), QString("#FFFFFF"));
    Tool("xrandr", {"--delmonitor", "A"});
    QTRY_COMPARE(Face(), QColor(0x33, 0x66, 0x99));
}

QTEST_MAIN(TestE2EEyedropperNews)
#include "test_e2e_eyedropper_news.moc"
