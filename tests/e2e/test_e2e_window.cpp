// The real picker on Xvfb: where its window appears, what a screenshot shows, and
// editing by keyboard and by dragging a thumb with the mouse.
#include "Desktop.h"
#include "Label.h"
#include "Menus.h"
#include "LayoutOracle.h"
#include "ScrollBar.h"
#include "Shape.h"
#include "SpinEdit.h"

#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

QRect InWindow(TControl* C) { return TLayoutOracle::InWindow(C); }

// Fills a style option from the bar's own range, value and steps, then asks the bar's style where
// it draws the thumb. The result is relative to the bar, so it is shifted by the bar's place in
// the window.
QRect ThumbInWindow(TScrollBar* Bar)
{
    QStyleOptionSlider Opt;
    Opt.initFrom(Bar);
    Opt.orientation = Bar->orientation();
    Opt.minimum = Bar->minimum();
    Opt.maximum = Bar->maximum();
    // Both the position and the value are set, so the style places the thumb where the bar
    // currently shows it.
    Opt.sliderPosition = Opt.sliderValue = Bar->value();
    Opt.singleStep = Bar->singleStep();
    Opt.pageStep = Bar->pageStep();
    Opt.subControls = QStyle::SC_All;
    const QRect Thumb = Bar->style()->subControlRect(QStyle::CC_ScrollBar, &Opt, QStyle::SC_ScrollBarSlider, Bar);
    return Thumb.translated(InWindow(Bar).topLeft());
}

// The rectangle inside a swatch, away from its edges.
QRect Inside(const QRect& R, const QPoint& Origin) { return R.adjusted(3, 3, -3, -3).translated(Origin); }

} // namespace

// Each slot starts its own picker process. Layout is created before the first slot and deleted
// after the last.
class TestE2EWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Layout = new TLayoutOracle; }
    void cleanupTestCase() { delete Layout; }

    void windowAppearsWhereDesigned();
    void swatchesAndRuleOnScreen();
    void typingIntoTheSpinEditsColoursTheSwatches();
    void draggingTheRedThumbMovesTheSwatch();
    void outOfRangeNumberStaysUntilTheFocusMovesOn();
    void withoutADisplayItSaysWhatToDo_data();
    void withoutADisplayItSaysWhatToDo();

private:
    TLayoutOracle* Layout = nullptr;
};

void TestE2EWindow::windowAppearsWhereDesigned()
{
    TPicker Picker;
    QVERIFY(!Picker.WindowId().isEmpty());
    QCOMPARE(Tool("xdotool", {"getwindowname", Picker.WindowId()}).trimmed(), QString("Tavrin Picker"));
    const QRect G = Picker.Geometry();
    // The window's top-left corner on screen must be 211, 184 and its size must match FrmMain.
    QCOMPARE(G.topLeft(), QPoint(211, 184));
    QCOMPARE(G.size(), FrmMain->size());
    // The part of the window from the top of the Surface down to the bottom must be 298 pixels
    // tall.
    QCOMPARE(FrmMain->size().height() - FrmMain->Surface()->y(), 298);
}

void TestE2EWindow::swatchesAndRuleOnScreen()
{
    TPicker Picker;
    const QPoint Origin = Picker.Geometry().topLeft();
    // Before any editing, both swatches are black.
    QCOMPARE(UniformColour(Inside(InWindow(FrmMain->Label1), Origin)), QColor(Qt::black));
    QCOMPARE(UniformColour(Inside(InWindow(FrmMain->lblSWebSafe), Origin)), QColor(Qt::black));
    const QRect Rule = InWindow(FrmMain->Shape1).translated(Origin);
    QCOMPARE(Rule.size(), QSize(198, 1));
    // The rule is a single grey line, 198 by 1 pixels.
    QCOMPARE(UniformColour(Rule), QColor(128, 128, 128));
    // Just above and below the rule lies the plain window.
    const QColor Face = ColorToQColor(clBtnFace);
    // The plain window face one pixel above and below shows that the rule is exactly one pixel
    // thick.
    QCOMPARE(UniformColour(Rule.translated(0, -1)), Face);
    QCOMPARE(UniformColour(Rule.translated(0, 1)), Face);
}

void TestE2EWindow::typingIntoTheSpinEditsColoursTheSwatches()
{
    TPicker Picker;
    const QPoint Origin = Picker.Geometry().topLeft();
    // Types red 200, green 100 and blue 30. QTRY polls because the picker repaints on its own
    // schedule.
    Picker.TypeIntoSpinEdits({"200", "100", "30"});
    QTRY_COMPARE(UniformColour(Inside(InWindow(FrmMain->Label1), Origin)), QColor(200, 100, 30));
    // The web-safe swatch rounds each channel to the nearest multiple of 51: 200 gives 204, 100
    // gives 102 and 30 gives 51.
    QCOMPARE(UniformColour(Inside(InWindow(FrmMain->lblSWebSafe), Origin)), QColor(204, 102, 51));
}

void TestE2EWindow::draggingTheRedThumbMovesTheSwatch()
{
    TPicker Picker;
    const QPoint Origin = Picker.Geometry().topLeft();
    const QRect Swatch = Inside(InWindow(FrmMain->Label1), Origin);
    const QRect Thumb = ThumbInWindow(FrmMain->sclRed).translated(Origin);
    const QRect Bar = InWindow(FrmMain->sclRed).translated(Origin);
    Xdotool({"mousemove", "--sync", QString::number(Thumb.center().x()), QString::number(Thumb.center().y())});
    Xdotool({"mousedown", "1"});
    int LastRed = 0;
    // Moves 15 pixels at a time while the button is held, until 40 pixels past the bar's right
    // end, and checks the swatch after each step.
    for (int X = Thumb.center().x() + 15; X < Bar.right() + 40; X += 15) {
        Xdotool({"mousemove", "--sync", QString::number(X), QString::number(Thumb.center().y())});
        QTest::qWait(80);
        const QColor C = UniformColour(Swatch);
        // The colour is invalid when the swatch is not one colour, for example during a repaint.
        QVERIFY(C.isValid());
        QCOMPARE(C.green(), 0);
        QCOMPARE(C.blue(), 0);
        // Red may never decrease while the thumb moves right.
        QVERIFY2(C.red() >= LastRed, qPrintable(QString("red went back from %1 to %2").arg(LastRed).arg(C.red())));
        LastRed = C.red();
    }
    Xdotool({"mouseup", "1"});
    // Dragging past the end must give full red, and the web-safe swatch then shows full red too.
    QCOMPARE(LastRed, 255); // dragged past the right end
    QTRY_COMPARE(UniformColour(Inside(InWindow(FrmMain->lblSWebSafe), Origin)), QColor(255, 0, 0));
}

void TestE2EWindow::outOfRangeNumberStaysUntilTheFocusMovesOn()
{
    TPicker Picker;
    const QPoint Origin = Picker.Geometry().topLeft();
    // What the focused field holds, read as a person would: select all, copy.
    auto FieldText = [] {
        // Select all, then copy, with 30 ms between the keys and 100 ms for the clipboard to take
        // the text.
        Xdotool({"key", "--delay", "30", "ctrl+a", "ctrl+c"});
        QTest::qWait(100);
        return Tool("xclip", {"-selection", "clipboard", "-o"});
    };
    // 2555 goes into the red field. It is more than the field allows, and it stays as typed for
    // now.
    Picker.TypeIntoSpinEdits({"2555"});
    QCOMPARE(FieldText(), QString("2555"));

    // The Copy menu opened and closed with the mouse leaves the field as typed.
    const QRect Copy = FrmMain->MenuBar()->actionGeometry(FrmMain->Copy1->Action()).translated(Origin);
    // The first click opens the Copy menu and the second closes it. Neither click counts as
    // leaving the field.
    for (int Click = 0; Click < 2; ++Click) {
        Xdotool({"mousemove", "--sync", QString::number(Copy.center().x()), QString::number(Copy.center().y())});
        Xdotool({"click", "1"});
        QTest::qWait(300);
    }
    QCOMPARE(FieldText(), QString("2555"));

    // Tab to the next field and back: leaving for another control clamps.
    Xdotool({"key", "--delay", "30", "Tab", "shift+Tab"});
    // Tab and then Shift+Tab come back to the same field, and leaving it clamped 2555 to 255.
    QCOMPARE(FieldText(), QString("255"));
}

void TestE2EWindow::withoutADisplayItSaysWhatToDo_data()
{
    QTest::addColumn<QString>("display"); // empty: not set
    QTest::addColumn<QString>("reason");
    QTest::newRow("not set") << "" << "DISPLAY is not set";
    QTest::newRow("no server there") << ":97" << "cannot open the X display :97";
}

void TestE2EWindow::withoutADisplayItSaysWhatToDo()
{
    QFETCH(QString, display);
    QFETCH(QString, reason);
    QProcess P;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    // Removes every variable that could point the picker at a display or another platform, so only
    // DISPLAY decides.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        E.remove(Name);
    if (!display.isEmpty())
        E.insert("DISPLAY", display);
    P.setProcessEnvironment(E);
    // Starts the binary directly rather than through TPicker, because the test reads its exit code
    // and stderr and expects no window.
    P.start(PickerPath(), {});
    QVERIFY(P.waitForFinished(10000));
    QCOMPARE(P.exitStatus(), QProcess::NormalExit); // no abort, no core
    // The message must name the reason, say that an X11 display is needed and point to xvfb-run.
    QCOMPARE(P.exitCode(), 1);
    const QString Err = QString::fromUtf8(P.readAllStandardError());
    QVERIFY2(Err.contains(reason) && Err.contains("needs an X11 display") && Err.contains("xvfb-run"),
             qPrintable(Err));
}

QTEST_MAIN(TestE2EWindow)
#include "test_e2e_window.moc"
