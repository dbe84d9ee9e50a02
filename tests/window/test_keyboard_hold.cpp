// The keyboard held for the main window while the eyedropper is on, with a grab of
// the test's own in place of the X server's: when it is taken and given back, what
// a click elsewhere and the About box do to it, and Alt+F4 while it is held.
#include "FlatButtons.h"
#include "KeyboardGrab.h"
#include "KeyboardHold.h"
#include "Menus.h"
#include "PickerFixture.h"
#include "ScrollBar.h"
#include "Timer.h"

#include <QMenu>
#include <QtTest>

namespace {

// A keyboard that a test gives or refuses, with a pointer it places.
class TFakeGrab : public platform::TKeyboardGrab {
public:
    platform::TGrabResult Answer = platform::TGrabResult::Taken;
    bool PointerOnUs = false;
    bool Listening = false;
    int Takes = 0;
    int Releases = 0;
    QWindow* For = nullptr;

    platform::TGrabResult Take(QWindow* Window) override
    {
        ++Takes;
        if (Answer == platform::TGrabResult::Taken) {
            FHeld = true;
            For = Window;
        }
        return Answer;
    }
    void Release() override
    {
        if (FHeld)
            ++Releases;
        FHeld = false;
    }
    bool Held() const override { return FHeld; }
    void ListenForPresses(bool On) override { Listening = On; }
    bool PointerOverAny(const QList<QWindow*>&) override { return PointerOnUs; }

    // A press of a pointer button, on our window or elsewhere.
    void Press(bool OnUs)
    {
        PointerOnUs = OnUs;
        emit ButtonPressed();
        QCoreApplication::processEvents(); // the news is queued
    }

private:
    bool FHeld = false;
};

} // namespace

class TestKeyboardHold : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Grab = new TFakeGrab;
        platform::SetKeyboardGrab(Grab);
        Fixture = new TPickerFixture;
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    }
    void cleanup()
    {
        delete Fixture;
        platform::SetKeyboardGrab(nullptr);
        delete Grab;
    }

    void heldWhileTheModeIsOn_data();
    void heldWhileTheModeIsOn();
    void aboutBoxLetsGoUntilItCloses();
    void takenAgainAfterAMenuCloses();
    void altF4ClosesOnlyWhileHeld_data();
    void altF4ClosesOnlyWhileHeld();
    void refusalIsTriedAgain();
    void givenBackWhenTheWindowGoes();

private:
    void Step(const QString& Name);
    TFakeGrab* Grab = nullptr;
    TPickerFixture* Fixture = nullptr;
};

// One thing a person does: "mode" clicks the eyedropper button, "elsewhere" and
// "on us" press a mouse button there, "activate" makes the main window active again
// after another window was.
void TestKeyboardHold::Step(const QString& Name)
{
    if (Name == "mode") {
        FrmMain->ftbSpoit->click();
    } else if (Name == "elsewhere" || Name == "on us") {
        Grab->Press(Name == "on us");
    } else if (Name == "activate") {
        QWidget Other;
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        Other.hide();
        FrmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    } else {
        QFAIL(qPrintable("no step " + Name));
    }
}

void TestKeyboardHold::heldWhileTheModeIsOn_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("modeOn");
    QTest::addColumn<bool>("held");
    QTest::newRow("mode on") << QStringList{"mode"} << true << true;
    QTest::newRow("mode off again") << QStringList{"mode", "mode"} << false << false;
    QTest::newRow("a click elsewhere") << QStringList{"mode", "elsewhere"} << true << false;
    QTest::newRow("a click on us") << QStringList{"mode", "on us"} << true << true;
    QTest::newRow("elsewhere, then on us") << QStringList{"mode", "elsewhere", "on us"} << true << true;
    QTest::newRow("elsewhere, then active") << QStringList{"mode", "elsewhere", "activate"} << true << true;
    QTest::newRow("elsewhere, then off and on") << QStringList{"mode", "elsewhere", "mode", "mode"} << true << true;
    QTest::newRow("elsewhere, then off") << QStringList{"mode", "elsewhere", "mode"} << false << false;
    QTest::newRow("presses while off") << QStringList{"on us", "elsewhere", "mode"} << true << true;
    QTest::newRow("active while off") << QStringList{"activate"} << false << false;
}

void TestKeyboardHold::heldWhileTheModeIsOn()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, modeOn);
    QFETCH(bool, held);
    for (const QString& S : steps)
        Step(S);
    QCOMPARE(FrmMain->Timer1->Enabled(), modeOn);
    QCOMPARE(Grab->Held(), held);
    QCOMPARE(Grab->Listening, modeOn);
    if (held)
        QCOMPARE(Grab->For, FrmMain->windowHandle());
}

void TestKeyboardHold::aboutBoxLetsGoUntilItCloses()
{
    FrmMain->ftbSpoit->click();
    QVERIFY(Grab->Held());
    bool Ran = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(About->isVisible());
        QVERIFY(!Grab->Held());
        Grab->Press(true); // a click on the main window, which the box blocks
        QVERIFY(!Grab->Held());
        Ran = true;
        About->close();
    });
    FrmMain->About1->Action()->trigger();
    QVERIFY(Ran);
    QVERIFY(Grab->Held());
}

// Qt takes the keyboard for an open menu and gives it back as the menu closes.
void TestKeyboardHold::takenAgainAfterAMenuCloses()
{
    FrmMain->ftbSpoit->click();
    const int Before = Grab->Takes;
    QMenu Menu;
    Menu.addAction("item");
    Menu.popup(FrmMain->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(Menu.isVisible());
    Menu.close();
    QTRY_VERIFY(Grab->Takes > Before);
    QVERIFY(Grab->Held());
}

void TestKeyboardHold::altF4ClosesOnlyWhileHeld_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("held") << false;
    QTest::newRow("held elsewhere") << true;
}

void TestKeyboardHold::altF4ClosesOnlyWhileHeld()
{
    QFETCH(bool, refused);
    if (refused)
        Grab->Answer = platform::TGrabResult::HeldElsewhere;
    FrmMain->ftbSpoit->click();
    // Offscreen there is no pointer, so the button keeps clBtnFace (red 15).
    const TColor Shown = FrmMain->ftbSpoit->Color();
    QVERIFY(RedOf(Shown) != 0);
    QTest::keyClick(FrmMain->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    // Captured first, as any key does ...
    QCOMPARE(FrmMain->sclRed->Position(), int(RedOf(Shown)));
    // ... then closed, where the window manager cannot hear the key.
    if (refused) {
        QTest::qWait(50);
        QVERIFY(FrmMain->isVisible());
    } else {
        QTRY_VERIFY(!FrmMain->isVisible());
        QVERIFY(!Grab->Held());
    }
}

void TestKeyboardHold::refusalIsTriedAgain()
{
    Grab->Answer = platform::TGrabResult::HeldElsewhere;
    FrmMain->ftbSpoit->click();
    QVERIFY(!Grab->Held());
    QTRY_VERIFY(Grab->Takes >= 3);
    Grab->Answer = platform::TGrabResult::Taken;
    QTRY_VERIFY(Grab->Held());
    FrmMain->ftbSpoit->click();
    QVERIFY(!Grab->Held());
    const int Takes = Grab->Takes;
    QTest::qWait(100);
    QCOMPARE(Grab->Takes, Takes); // no tries once the mode is off
}

void TestKeyboardHold::givenBackWhenTheWindowGoes()
{
    FrmMain->ftbSpoit->click();
    FrmMain->hide();
    QVERIFY(!Grab->Held());
    FrmMain->show();
    QTRY_VERIFY(Grab->Held());
    Fixture->App.DestroyForms();
    QVERIFY(!Grab->Held());
    QCOMPARE(Grab->Releases, 2);
    QVERIFY(!Grab->Listening);
}

QTEST_MAIN(TestKeyboardHold)
#include "test_keyboard_hold.moc"
