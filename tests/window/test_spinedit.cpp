// The spin edit on its own and in the window: how its text reads as a number, which
// keys it lets through, and that no text at all can put a wrong code on show.
#include "Label.h"
#include "Menus.h"
#include "PickerFixture.h"
#include "ScrollBar.h"
#include "SpinEdit.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

// Each slot with a _data twin runs once per row that the twin adds; the fixture-based tests build
// a fresh TPickerFixture on the stack, so no state carries over between rows.
class TestSpinEdit : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void typedCharacters_data();
    void typedCharacters();
    void badTextInTheWindow_data();
    void badTextInTheWindow();
    void valueClampsAndChangesOnlyOnNewText();
    void stepButtonsAndArrowKeys();
    void clampsOnlyWhenTheFocusMovesToAnotherControl_data();
    void clampsOnlyWhenTheFocusMovesToAnotherControl();
};

void TestSpinEdit::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // what Value reads, 0 when the text is no number
    // Whether ParseInt32 accepts the text: the rows allow leading blanks and one sign right before
    // the digits, and reject trailing blanks, any other notation, non-ASCII digits and anything
    // outside the 32-bit int range.
    QTest::addColumn<bool>("number");
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("lone plus") << "+" << 0 << false;
    QTest::newRow("lone minus") << "-" << 0 << false;
    QTest::newRow("leading blank") << " 7" << 7 << true;
    QTest::newRow("blanks then sign") << "  -12" << -12 << true;
    QTest::newRow("plus") << "+5" << 5 << true;
    QTest::newRow("leading zeros") << "007" << 7 << true;
    QTest::newRow("300 unclamped") << "300" << 300 << true;
    QTest::newRow("-3 unclamped") << "-3" << -3 << true;
    QTest::newRow("int max") << "2147483647" << 2147483647 << true;
    // Written through a long long and cast, because -2147483648 as a literal is a minus applied to
    // 2147483648, which does not fit an int.
    QTest::newRow("int min") << "-2147483648" << int(-2147483648LL) << true;
    QTest::newRow("beyond int max") << "2147483648" << 0 << false;
    QTest::newRow("beyond int min") << "-2147483649" << 0 << false;
    // Forty nines lie far past the int range, so the text must be refused, not wrapped.
    QTest::newRow("many digits") << QString(40, '9') << 0 << false;
    QTest::newRow("exponent") << "1e3" << 0 << false;
    QTest::newRow("hexadecimal") << "0x10" << 0 << false;
    QTest::newRow("dollar hex") << "$10" << 0 << false;
    QTest::newRow("decimal point") << "1.5" << 0 << false;
    QTest::newRow("letters") << "abc" << 0 << false;
    QTest::newRow("trailing blank") << "7 " << 0 << false;
    QTest::newRow("two signs") << "+-1" << 0 << false;
    QTest::newRow("sign then blank") << "- 1" << 0 << false;
    QTest::newRow("full-width digit") << "７" << 0 << false;
}

void TestSpinEdit::parse()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, number);
    const std::optional<int> Parsed = TSpinEdit::ParseInt32(text);
    QCOMPARE(Parsed.has_value(), number);
    // value_or(0) makes a refused text compare as 0, matching the 0 entries of the value column.
    QCOMPARE(Parsed.value_or(0), value);
}

void TestSpinEdit::typedCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    // "." passes the key filter even though ParseInt32 refuses "1.5", so typing and reading are
    // checked apart.
    for (const char* C : {"0", "5", "9", "+", "-", "."})
        QTest::newRow(C) << C << true;
    for (const char* C : {"a", "Z", " ", "e", "x", "/", ","})
        QTest::newRow(C) << C << false;
    QTest::newRow("full-width digit") << "７" << false;
}

void TestSpinEdit::typedCharacters()
{
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    TSpinEdit Spin(nullptr); // alone, so no handler rewrites its text
    Spin.SetProperty("MaxValue", 255LL);
    // With the text "1" and the cursor put after it, a character that passes appends, e.g. "5"
    // gives "15"; a refused one leaves "1" and beeps once.
    Spin.SetValue(1);
    TBeepCounter Beeps;
    Spin.Editor()->setCursorPosition(1);
    // The event has key code 0 and only text, so the filter must judge by the text alone.
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(Spin.Editor(), &Press);
    QCOMPARE(Spin.Text(), passes ? "1" + typed : QString("1"));
    QCOMPARE(Beeps.Count, passes ? 0 : 1);
}

void TestSpinEdit::badTextInTheWindow_data()
{
    QTest::addColumn<QString>("text");
    // The position sclRed must reach: 0 where the text is no number, the parsed value clamped to
    // 255 otherwise.
    QTest::addColumn<int>("bar");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone sign") << "-" << 0;
    QTest::newRow("leading blank") << " 7" << 7;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("007") << "007" << 7;
    QTest::newRow("beyond int max") << "2147483648" << 0;
    QTest::newRow("beyond int min") << "-2147483649" << 0;
    // 2147483647 parses, then clamps to the maximum of 255.
    QTest::newRow("int max") << "2147483647" << 255;
    QTest::newRow("exponent") << "1e3" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("letters") << "xyz" << 0;
    QTest::newRow("100 000 digits") << QString(100000, '1') << 0;
    QTest::newRow("100 000 letters") << QString(100000, 'q') << 0;
    // Length alone does not refuse a number: 99999 zeros then 9 read as 9, while 100000 ones
    // overflow and read 0.
    QTest::newRow("100 000 zeros then 9") << QString(99999, '0') + "9" << 9;
}

void TestSpinEdit::badTextInTheWindow()
{
    QFETCH(QString, text);
    QFETCH(int, bar);
    TPickerFixture Fixture;
    // Starting from 128 shows that a result of 0 came from the pasted text and not from an
    // untouched bar.
    FrmMain->sclRed->SetPosition(128);
    FrmMain->spnR->Editor()->selectAll();
    FrmMain->spnR->Editor()->insert(text); // a paste over the whole field
    QCOMPARE(FrmMain->sclRed->Position(), bar);
    const QRegularExpression Valid("^#[0-9A-F]{6}$");
    QVERIFY(Valid.match(FrmMain->lblHtmlCode->Caption()).hasMatch());
    QVERIFY(Valid.match(FrmMain->lblWebSafe->Caption()).hasMatch());
    // The code must follow the bar, with green and blue at 0: bar 7 gives "#070000", bar 255
    // "#FF0000".
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), "#" + QString("%1").arg(bar, 2, 16, QChar('0')).toUpper() + "0000");
}

void TestSpinEdit::valueClampsAndChangesOnlyOnNewText()
{
    TPickerFixture Fixture;
    TEventLog::Start();
    FrmMain->spnB->SetValue(0);   // the text is "0" already
    FrmMain->spnB->SetValue(-40); // clamps to 0: the same text
    QCOMPARE(TEventLog::Events, QStringList{});
    // 999 clamps to 255, a new text, so spnB logs a change and the bar follows.
    FrmMain->spnB->SetValue(999);
    QCOMPARE(FrmMain->spnB->Text(), QString("255"));
    // The same text again logs nothing, so both events come from the change to 255.
    FrmMain->spnB->SetText("255");
    TEventLog::Stop();
    // One change of the text, then the bar's chain writes the same text back.
    QCOMPARE(TEventLog::Events, (QStringList{"spnB", "sclBlue"}));
}

void TestSpinEdit::stepButtonsAndArrowKeys()
{
    TPickerFixture Fixture;
    QLineEdit* Edit = FrmMain->spnR->Editor();
    QTest::keyClick(Edit, Qt::Key_Down); // stops at 0
    QCOMPARE(FrmMain->spnR->Text(), QString("0"));
    QTest::keyClick(Edit, Qt::Key_Up);
    QTest::keyClick(Edit, Qt::Key_Up);
    // Two Ups from 0 give 1, then 2, and the bar follows the text.
    QCOMPARE(FrmMain->sclRed->Position(), 2);
    FrmMain->spnR->SetText("300"); // reads 300, so Up gives 301 and clamps to 255
    QCOMPARE(FrmMain->spnR->Text(), QString("255"));
    FrmMain->spnR->SetText("abc");
    QTest::keyClick(Edit, Qt::Key_Up); // "abc" reads 0
    QCOMPARE(FrmMain->spnR->Text(), QString("1"));
    // The spin edit holds exactly two tool buttons; only the one with the up arrow is clicked,
    // taking "1" to 2.
    auto Buttons = FrmMain->spnR->findChildren<QToolButton*>();
    QCOMPARE(Buttons.size(), 2);
    for (QToolButton* B : Buttons)
        if (B->arrowType() == Qt::UpArrow)
            B->click();
    QCOMPARE(FrmMain->sclRed->Position(), 2);
}

namespace {

// The ways the focus can leave spnR while it holds "2555". Each returns once the
// focus is gone, or has come back after an excursion that should not clamp.
enum class TLeave { MenuOpened, WindowDeactivated, AboutShown, Tab, Click };

void Leave(TLeave How)
{
    switch (How) {
    case TLeave::MenuOpened: {
        QMenuBar* Bar = FrmMain->MainMenu1->Bar();
        // Clicking the Copy entry of the menu bar opens its submenu as a popup, which takes the
        // focus from the field.
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(FrmMain->Copy1->Action()).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(FrmMain->spnR->Text(), QString("2555")); // while the menu is open
        QApplication::activePopupWidget()->close();
        // The popup must be gone before returning, so the caller can bring the focus back to the
        // field.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        break;
    }
    case TLeave::WindowDeactivated: {
        // The other window lives only in this case; the caller reactivates FrmMain afterwards.
        QWidget Other;
        Other.setGeometry(600, 600, 50, 50);
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        QVERIFY(!FrmMain->spnR->Editor()->hasFocus());
        QCOMPARE(FrmMain->spnR->Text(), QString("2555"));
        break;
    }
    case TLeave::AboutShown: {
        bool Seen = false;
        // Triggering About runs a modal loop and returns only once the box closes, so the check is
        // queued to run inside that loop. A failed QTRY_VERIFY there only leaves the lambda, which
        // leaves Seen false for the QVERIFY after the trigger.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(About->isVisible() && About->isActiveWindow());
            Seen = FrmMain->spnR->Text() == "2555";
            About->close();
        });
        FrmMain->About1->Action()->trigger();
        QVERIFY(Seen);
        break;
    }
    case TLeave::Tab:
        QTest::keyClick(FrmMain->spnR->Editor(), Qt::Key_Tab);
        break;
    case TLeave::Click:
        QTest::mouseClick(FrmMain->spnG->Editor(), Qt::LeftButton);
        break;
    }
}

} // namespace

void TestSpinEdit::clampsOnlyWhenTheFocusMovesToAnotherControl_data()
{
    // The way of leaving travels as an int and is cast back to TLeave when Leave is called.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("clamps");
    QTest::newRow("menu opened") << int(TLeave::MenuOpened) << false;
    QTest::newRow("window deactivated") << int(TLeave::WindowDeactivated) << false;
    QTest::newRow("About box shown") << int(TLeave::AboutShown) << false;
    QTest::newRow("Tab") << int(TLeave::Tab) << true;
    QTest::newRow("click on another field") << int(TLeave::Click) << true;
}

void TestSpinEdit::clampsOnlyWhenTheFocusMovesToAnotherControl()
{
    QFETCH(int, how);
    QFETCH(bool, clamps);
    TPickerFixture Fixture;
    FrmMain->show();
    QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    QLineEdit* Edit = FrmMain->spnR->Editor();
    Edit->setFocus(Qt::MouseFocusReason);
    Edit->selectAll();
    // Selecting all first makes the typed digits replace the old text; while the focus stays in
    // the field, the text keeps all four digits.
    QTest::keyClicks(Edit, "2555");
    QCOMPARE(FrmMain->spnR->Text(), QString("2555"));
    // The bar already takes the clamped value even though the text is not clamped yet.
    QCOMPARE(FrmMain->sclRed->Position(), 255);

    Leave(TLeave(how));
    // A failed check inside Leave returns only from Leave, so the test stops here to avoid piling
    // later failures on top.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(FrmMain->spnR->Text(), clamps ? QString("255") : QString("2555"));
    if (clamps) {
        QVERIFY(!Edit->hasFocus());
        return;
    }
    // Back in the field as it was left; moving on to the next control clamps now.
    FrmMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    QTRY_VERIFY(Edit->hasFocus());
    QCOMPARE(FrmMain->spnR->Text(), QString("2555"));
    QTest::keyClick(Edit, Qt::Key_Tab);
    QCOMPARE(FrmMain->spnR->Text(), QString("255"));
}

QTEST_MAIN(TestSpinEdit)
#include "test_spinedit.moc"
