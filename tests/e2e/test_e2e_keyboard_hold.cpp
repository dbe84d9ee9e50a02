// The keyboard stays with the picker while the eyedropper is on, under the window
// manager TPICKER_TEST_WM names (openbox-follow-mouse, i3, openbox): a key over
// another program's window captures and never reaches that window; a click there
// lets the keyboard go; the About box keeps its keys; and no grab outlives the picker.
#include "Desktop.h"
#include "FlatButtons.h"
#include "KeyRecorder.h"
#include "Label.h"
#include "LayoutOracle.h"
#include "Polling.h"
#include "WindowManager.h"

#include <QtTest>

namespace {

// "taken" when another program could have the keyboard now, "refused" when not.
QString ProbeKeyboard() { return Output(GRAB_PROBE_PATH, {}); }

QString FocusedWindow() { return Output("xdotool", {"getwindowfocus"}); }
QString ClipboardText() { return Output("xclip", {"-selection", "clipboard", "-o"}); }
void SetRoot(const QString& Colour) { Tool("xsetroot", {"-solid", Colour}); }
void Keys(const QStringList& Sequence) { Xdotool(QStringList{"key", "--delay", "50"} + Sequence); }
// xdotool's --sync waits for a motion, which never comes when the pointer is there.
void MoveTo(const QPoint& P)
{
    const QString Here = Output("xdotool", {"getmouselocation", "--shell"});
    if (Here.contains(QString("X=%1\n").arg(P.x())) && Here.contains(QString("Y=%1\n").arg(P.y())))
        return;
    Xdotool({"mousemove", "--sync", QString::number(P.x()), QString::number(P.y())});
}
void ClickAt(const QPoint& P)
{
    MoveTo(P);
    Xdotool({"click", "1"});
}

QStringList VisibleWindowsOf(TPicker& Picker)
{
    return Output("xdotool", {"search", "--onlyvisible", "--pid", QString::number(Picker.Process().processId())})
        .split('\n', Qt::SkipEmptyParts);
}

// The picker's windows that a window manager sees: the magnifier beside the pointer,
// an override-redirect window, is left out.
QStringList ManagedWindowsOf(TPicker& Picker)
{
    QStringList Managed;
    for (const QString& W : VisibleWindowsOf(Picker))
        if (!Output("xwininfo", {"-id", W}).contains("Override Redirect State: yes"))
            Managed << W;
    return Managed;
}

QString AboutWindow(TPicker& Picker)
{
    return Output("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(Picker.Process().processId()),
                              "--name", "^About\\.\\.$"})
        .section('\n', 0, 0);
}

QRect InWindow(TControl* C) { return TLayoutOracle::InWindow(C); }

const QColor Green(0x2E, 0x8B, 0x57), Blue(0x33, 0x66, 0x99);
// A point of the root that no window of the test covers.
const QPoint OnTheRoot(20, 1000);

} // namespace

class TestE2EKeyboardHold : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void keyOverAnotherWindowCaptures();
    void clickElsewhereLetsTheKeyboardGo();
    void modeOffLeavesKeysToTheWindow();
    void aboutBoxKeepsItsKeys();
    void keyboardHeldElsewhere();
    void noHoldOutlivesThePicker_data();
    void noHoldOutlivesThePicker();
    void manySwitchesLeaveNothingHeld();

private:
    void SwitchMode();
    void ChooseExit();
    // Puts the pointer on the recorder and waits until the button shows its colour
    // and, where the focus follows the pointer, the recorder has the focus.
    void PointAtRecorder();
    // The last step of a case: a click on the recorder, a key, and the recorder hears
    // exactly Expected keys in all (so none went astray before).
    void RecorderHearsOnly(int Expected);
    QColor Face();
    QColor Swatch();
    QPoint At(TControl* C) { return FOrigin + InWindow(C).center(); }

    TWindowManager Wm;
    TLayoutOracle* Layout = nullptr;
    TPicker* Picker = nullptr;
    TRecorder* Recorder = nullptr;
    QPoint FOrigin;
};

void TestE2EKeyboardHold::initTestCase()
{
    TWindowManager::TKind Kind;
    QVERIFY2(TWindowManager::KindNamed(qEnvironmentVariable("TPICKER_TEST_WM"), Kind),
             "TPICKER_TEST_WM names no window manager");
    QVERIFY2(Wm.Start(Kind), "the window manager did not take the screen");
    Layout = new TLayoutOracle;
}

void TestE2EKeyboardHold::cleanupTestCase()
{
    delete Layout;
    Wm.Stop();
}

void TestE2EKeyboardHold::init()
{
    SetRoot("#336699");
    CopyElsewhere("untouched"); // a text no capture gives
    MoveTo(OnTheRoot);
    // Right of the picker and above where the About box opens, clear of both.
    Recorder = new TRecorder("2E8B57", QRect(700, 60, 400, 250));
    QVERIFY(!Recorder->Window().isEmpty());
    Picker = new TPicker({}, true);
    QVERIFY(!Picker->WindowId().isEmpty());
    FOrigin = Picker->Geometry().topLeft();
    QTRY_COMPARE(FocusedWindow(), Picker->WindowId());
}

void TestE2EKeyboardHold::cleanup()
{
    delete Picker;
    Picker = nullptr;
    delete Recorder;
    Recorder = nullptr;
}

void TestE2EKeyboardHold::SwitchMode() { ClickAt(FOrigin + InWindow(FrmMain->ftbSpoit).topLeft() + QPoint(4, 4)); }

// Alt+F, and X once the File menu is up.
void TestE2EKeyboardHold::ChooseExit()
{
    const qsizetype Before = VisibleWindowsOf(*Picker).size();
    Keys({"alt+f"});
    QVERIFY(Eventually([&] { return VisibleWindowsOf(*Picker).size() > Before; }));
    Keys({"x"});
}

QColor TestE2EKeyboardHold::Face()
{
    const QRect B = InWindow(FrmMain->ftbSpoit).translated(FOrigin);
    return UniformColour(QRect(B.left() + 2, B.top() + 4, 5, B.height() - 8));
}

QColor TestE2EKeyboardHold::Swatch()
{
    return UniformColour(InWindow(FrmMain->Label1).translated(FOrigin).adjusted(4, 4, -4, -4));
}

void TestE2EKeyboardHold::PointAtRecorder()
{
    MoveTo(Recorder->Centre());
    QTRY_COMPARE(Face(), Green);
    if (Wm.FocusFollowsMouse())
        QTRY_COMPARE(FocusedWindow(), Recorder->Window());
}

void TestE2EKeyboardHold::RecorderHearsOnly(int Expected)
{
    ClickAt(Recorder->Centre());
    QTRY_COMPARE(FocusedWindow(), Recorder->Window());
    Keys({"z"});
    QTRY_COMPARE(Recorder->Keys().size(), Expected);
    QTest::qWait(200); // a stray key would be written by now
    QCOMPARE(Recorder->Keys().size(), Expected);
}

void TestE2EKeyboardHold::keyOverAnotherWindowCaptures()
{
    SwitchMode();
    PointAtRecorder();
    QCOMPARE(ProbeKeyboard(), QString("refused")); // the picker holds it
    Keys({"a", "ctrl+w"});
    QTRY_COMPARE(ClipboardText(), QString("#2E8B57"));
    QCOMPARE(Swatch(), Green);
    RecorderHearsOnly(1);
}

void TestE2EKeyboardHold::clickElsewhereLetsTheKeyboardGo()
{
    SwitchMode();
    PointAtRecorder();
    Xdotool({"click", "1"});
    QTRY_COMPARE(ProbeKeyboard(), QString("taken"));
    Keys({"b"});
    QTRY_COMPARE(Recorder->Keys().size(), 1);
    // The mode stays on: the button follows the pointer onto the root.
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue);
    QCOMPARE(Swatch(), QColor(0, 0, 0)); // nothing captured

    // A click on the picker (a plain label) takes the keyboard back.
    ClickAt(At(FrmMain->Label7));
    QTRY_COMPARE(ProbeKeyboard(), QString("refused"));
    PointAtRecorder();
    Keys({"c", "ctrl+w"});
    QTRY_COMPARE(ClipboardText(), QString("#2E8B57"));
    RecorderHearsOnly(2);
}

void TestE2EKeyboardHold::modeOffLeavesKeysToTheWindow()
{
    if (!Wm.FocusFollowsMouse())
        QSKIP("on a click-to-focus desktop the pointer alone gives no window the keys");
    SwitchMode();
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue);
    SwitchMode();
    QTRY_COMPARE(ProbeKeyboard(), QString("taken"));
    MoveTo(Recorder->Centre());
    QTRY_COMPARE(FocusedWindow(), Recorder->Window());
    Keys({"d"});
    QTRY_COMPARE(Recorder->Keys().size(), 1);
    QCOMPARE(Swatch(), QColor(0, 0, 0));
}

void TestE2EKeyboardHold::aboutBoxKeepsItsKeys()
{
    if (!Wm.IsOpenbox())
        QSKIP("the About box is tried with openbox's usual key bindings");
    SwitchMode();
    PointAtRecorder();
    // Alt+H captures the recorder's green, as any key does, and opens the Help menu.
    const qsizetype Before = VisibleWindowsOf(*Picker).size();
    Keys({"alt+h"});
    QVERIFY(Eventually([&] { return VisibleWindowsOf(*Picker).size() > Before; }));
    Keys({"a"});
    QString Box;
    QVERIFY(Eventually([&] { return !(Box = AboutWindow(*Picker)).isEmpty(); }));
    QTRY_COMPARE(Swatch(), Green);

    // On the box's white background; the button follows, the keys go to the box.
    MoveTo(ClientRect(Box).topLeft() + QPoint(150, 20));
    QTRY_COMPARE(Face(), QColor(Qt::white));
    QTRY_COMPARE(FocusedWindow(), Box);
    Keys({"a", "Escape", "Return"});
    QTest::qWait(200);
    QVERIFY(!AboutWindow(*Picker).isEmpty());
    Keys({"alt+F4"});
    QTRY_VERIFY(AboutWindow(*Picker).isEmpty());
    QCOMPARE(Swatch(), Green); // none of those keys captured the white

    // The keyboard is the picker's again: a key over the root captures its blue, and
    // Alt+F4 closes the picker after capturing.
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue);
    QTRY_COMPARE(ProbeKeyboard(), QString("refused"));
    Keys({"a", "ctrl+w"});
    QTRY_COMPARE(ClipboardText(), QString("#336699"));
    Keys({"alt+F4"});
    QCOMPARE(Picker->WaitForExit(10000), 0);
    QCOMPARE(ProbeKeyboard(), QString("taken"));
    RecorderHearsOnly(1);
}

void TestE2EKeyboardHold::keyboardHeldElsewhere()
{
    QProcess Holder;
    Holder.start(GRAB_PROBE_PATH, {"hold"});
    QVERIFY(Holder.waitForReadyRead(5000));
    QCOMPARE(Holder.readAllStandardOutput().trimmed(), QByteArray("taken"));

    SwitchMode();
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue); // the mode works as ever
    QByteArray Said;
    auto Refusals = [&] {
        Said += Picker->Process().readAllStandardError();
        return QString::fromUtf8(Said).split('\n').filter("holds the keyboard").size();
    };
    QTRY_COMPARE(Refusals(), 1);
    ClickAt(At(FrmMain->Label7)); // more tries at the keyboard, told no more
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue);
    QCOMPARE(ManagedWindowsOf(*Picker).size(), 1); // no message box
    Picker->Close();
    QCOMPARE(Picker->WaitForExit(10000), 0);
    QCOMPARE(Refusals(), 1);
    Holder.closeWriteChannel();
    QVERIFY(Holder.waitForFinished(5000));
}

void TestE2EKeyboardHold::noHoldOutlivesThePicker_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("window closed") << "close";
    QTest::newRow("SIGTERM") << "term";
    QTest::newRow("File, Exit") << "exit";
    QTest::newRow("Alt+F4") << "alt+F4";
    QTest::newRow("window destroyed by another client") << "destroy";
}

void TestE2EKeyboardHold::noHoldOutlivesThePicker()
{
    QFETCH(QString, end);
    SwitchMode();
    PointAtRecorder();
    QCOMPARE(ProbeKeyboard(), QString("refused"));
    if (end == "close")
        Picker->Close();
    else if (end == "term")
        Picker->Process().terminate();
    else if (end == "exit")
        ChooseExit();
    else if (end == "destroy")
        Xdotool({"windowclose", Picker->WindowId()});
    else
        Keys({end});
    QCOMPARE(Picker->WaitForExit(10000), 0);
    QCOMPARE(ProbeKeyboard(), QString("taken"));
    RecorderHearsOnly(1);
}

void TestE2EKeyboardHold::manySwitchesLeaveNothingHeld()
{
    const QPoint Button = FOrigin + InWindow(FrmMain->ftbSpoit).topLeft() + QPoint(4, 4);
    MoveTo(Button);
    Xdotool({"click", "--repeat", "100", "--delay", "40", "1"});
    MoveTo(OnTheRoot);
    // An even number of clicks ends with the mode off. A window manager short of CPU
    // may merge two of them: its own click grab holds the pointer, and the picker gets
    // the press of one and the release of the next. Then the mode ends on. Either way
    // the keyboard must be held exactly while the mode is on.
    const QColor Off = ColorToQColor(clBtnFace);
    QVERIFY(Eventually([&] { return Face() == Off || Face() == Blue; }));
    QTest::qWait(500); // let any click still queued in the picker land
    if (Face() == Blue) {
        qInfo("the window manager merged two clicks: the mode ended on");
        QCOMPARE(ProbeKeyboard(), QString("refused"));
        SwitchMode();
        MoveTo(OnTheRoot);
    }
    QTRY_COMPARE(Face(), Off);
    QTRY_COMPARE(ProbeKeyboard(), QString("taken"));
    SwitchMode();
    MoveTo(OnTheRoot);
    QTRY_COMPARE(Face(), Blue);
    QCOMPARE(ProbeKeyboard(), QString("refused"));
    SwitchMode();
    QTRY_COMPARE(ProbeKeyboard(), QString("taken"));
}

QTEST_MAIN(TestE2EKeyboardHold)
#include "test_e2e_keyboard_hold.moc"
