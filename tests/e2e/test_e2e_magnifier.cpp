// The eyedropper's magnifier on the real picker: the blocks of the pixels round the
// pointer beside it, whole on the pointer's monitor, never read back as a colour, and
// gone when the mode ends or the window closes.
#include "Desktop.h"
#include "FlatButtons.h"
#include "LayoutOracle.h"

#include <QPainter>
#include <QtTest>

namespace {

const QColor Dark(0x20, 0x20, 0x20);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Cyan(0x00, 0xFF, 0xFF);
const QColor Root(0x33, 0x66, 0x99);
const QColor Border(0x30, 0x30, 0x30); // round the magnifier's blocks

// A window of the test's own at an exact place: a dark square whose centre pixel is
// yellow and whose next pixel to the right is cyan.
class TMarks : public QWidget {
public:
    TMarks(const QRect& Place, const QColor& Fill, bool Marks)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), FFill(Fill), FMarks(Marks)
    {
        setGeometry(Place);
        show();
        QTest::qWait(200);
    }
    QPoint Centre() const { return geometry().topLeft() + QPoint(width() / 2, height() / 2); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        P.fillRect(rect(), FFill);
        if (FMarks) {
            const QPoint C(width() / 2, height() / 2);
            P.fillRect(QRect(C, QSize(1, 1)), Yellow);
            P.fillRect(QRect(C + QPoint(1, 0), QSize(1, 1)), Cyan);
        }
    }

private:
    QColor FFill;
    bool FMarks;
};

QRect Scaled(const QRect& R, qreal Scale) { return QRectF(QPointF(R.topLeft()) * Scale, QSizeF(R.size()) * Scale).toRect(); }

void MoveTo(const QPoint& P)
{
    Xdotool({"mousemove", "--sync", QString::number(P.x()), QString::number(P.y())});
    QTest::qWait(150); // a few readings, and our windows' repaints
}

// The bounding box of the pixels of one colour in Shot, outside Skip.
QRect BoxOf(const QImage& Shot, const QColor& C, const QRect& Skip = {})
{
    QRect Box;
    const QRgb Want = C.rgb();
    for (int Y = 0; Y < Shot.height(); ++Y) {
        const QRgb* Line = reinterpret_cast<const QRgb*>(Shot.constScanLine(Y));
        for (int X = 0; X < Shot.width(); ++X)
            if ((Line[X] | 0xFF000000) == Want && !Skip.contains(X, Y))
                Box |= QRect(X, Y, 1, 1);
    }
    return Box;
}

bool Uniform(const QImage& Shot, const QRect& R, const QColor& C)
{
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if (Shot.pixelColor(X, Y) != C)
                return false;
    return !R.isEmpty();
}

void SetRoot(const QColor& C) { Tool("xsetroot", {"-solid", C.name()}); }

} // namespace

class TestE2EMagnifier : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Layout = new TLayoutOracle;
        // Taken once: Qt's primary screen becomes a monitor once the test sets them.
        ScreenSize = QGuiApplication::primaryScreen()->geometry().size();
    }
    void cleanupTestCase() { delete Layout; }

    void showsThePixelsRoundThePointer_data();
    void showsThePixelsRoundThePointer();
    void liesWholeOnTheScreen_data();
    void liesWholeOnTheScreen();
    void liesWholeOnThePointersMonitor_data();
    void liesWholeOnThePointersMonitor();
    void monitorsChangingWhileOn();
    void aJumpOntoItCapturesTheScreenBeneath();
    void staysAboveAWindowShownOverIt();
    void goneWhenTheModeEndsOrTheWindowCloses();

private:
    // Clicks the eyedropper button of a picker at Scale.
    void ClickButton(TPicker& Picker, qreal Scale);
    QRect Window(TPicker& Picker) { return Picker.Geometry(); }
    TLayoutOracle* Layout = nullptr;
    QSize ScreenSize;
};

void TestE2EMagnifier::ClickButton(TPicker& Picker, qreal Scale)
{
    const QRect Button = Scaled(TLayoutOracle::InWindow(FrmMain->ftbSpoit), Scale).translated(Picker.Geometry().topLeft());
    const QPoint At = Button.topLeft() + (QPointF(4, 4) * Scale).toPoint();
    Xdotool({"mousemove", "--sync", QString::number(At.x()), QString::number(At.y())});
    Xdotool({"click", "1"});
}

void TestE2EMagnifier::showsThePixelsRoundThePointer_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 1.5") << 1.5;
    QTest::newRow("scale 2") << 2.0;
}

void TestE2EMagnifier::showsThePixelsRoundThePointer()
{
    QFETCH(qreal, scale);
    SetRoot(Root);
    TMarks Marks(QRect(1000, 80, 41, 41), Dark, true); // clear of the picker at both scales
    TPicker Picker(scale == 1 ? QStringList{} : QStringList{QString("QT_SCALE_FACTOR=%1").arg(scale)});
    QVERIFY(!Picker.WindowId().isEmpty());
    const QRect Window = Picker.Geometry();
    ClickButton(Picker, scale);
    const QPoint Pointer = Marks.Centre();
    MoveTo(Pointer);
    const QImage Shot = Screenshot();

    // The centre block is yellow inside its frame; the next block to the right is
    // cyan, a solid square, and right beside it.
    const QRect Centre = BoxOf(Shot, Yellow, Window | QRect(Pointer, QSize(2, 1)));
    const QRect Right = BoxOf(Shot, Cyan, Window | QRect(Pointer, QSize(2, 1)));
    QVERIFY2(!Centre.isEmpty() && !Right.isEmpty(), "no magnified marks on the screen");
    QVERIFY(Uniform(Shot, Centre, Yellow));
    QVERIFY(Uniform(Shot, Right, Cyan));
    QCOMPARE(Right.width(), Right.height());
    QVERIFY(Right.width() >= 6);
    const int Frame = (Right.width() - Centre.width()) / 2;
    QVERIFY(Frame >= 1);
    QCOMPARE(Centre.height(), Centre.width());
    QCOMPARE(Right.left(), Centre.right() + 1 + Frame);
    QCOMPARE(Right.top(), Centre.top() - Frame);
    // A light centre gets a dark frame, the same all round.
    const QRect Framed = Centre.adjusted(-Frame, -Frame, Frame, Frame);
    QVERIFY(Uniform(Shot, QRect(Framed.topLeft(), QSize(Framed.width(), Frame)), Qt::black));
    QVERIFY(Uniform(Shot, QRect(Framed.left(), Centre.bottom() + 1, Framed.width(), Frame), Qt::black));
    // Each block is one pixel of the screen: the dark square's pixels left and right.
    const int Block = Right.width();
    QVERIFY(Uniform(Shot, Right.translated(Block, 0), Dark));
    QVERIFY(Uniform(Shot, Right.translated(-2 * Block, 0), Dark));
    QVERIFY(Uniform(Shot, Right.translated(-Block, Block), Dark));
    // Below and to the right of the pointer, near it, clear of the magnified area.
    QVERIFY(Centre.left() > Pointer.x() + 6 && Centre.top() > Pointer.y() + 6);
    QVERIFY(Centre.left() < Pointer.x() + 300 && Centre.top() < Pointer.y() + 300);
}

void TestE2EMagnifier::liesWholeOnTheScreen_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("below");
    QTest::newRow("top left corner") << QPoint(0, 0) << true << true;
    QTest::newRow("right edge") << QPoint(1279, 600) << false << true;
    QTest::newRow("bottom edge") << QPoint(900, 1023) << true << false;
    QTest::newRow("bottom right corner") << QPoint(1279, 1023) << false << false;
}

// The root is one colour, so the magnifier is the one thing there with its border.
void TestE2EMagnifier::liesWholeOnTheScreen()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, right);
    QFETCH(bool, below);
    if (ScreenSize != QSize(1280, 1024))
        QSKIP("needs the 1280x1024 screen of test_e2e_magnifier");
    SetRoot(Root);
    TPicker Picker;
    const QRect Window = Picker.Geometry();
    ClickButton(Picker, 1);
    MoveTo(pointer);
    const QImage Shot = Screenshot();
    const QRect Magnifier = BoxOf(Shot, Border, Window);
    QVERIFY2(!Magnifier.isEmpty(), "no magnifier");
    QVERIFY(Shot.rect().contains(Magnifier));
    QCOMPARE(Magnifier.left() > pointer.x(), right);
    QCOMPARE(Magnifier.top() > pointer.y(), below);
    QVERIFY(!Magnifier.intersects(QRect(pointer - QPoint(6, 6), QSize(13, 13))));
}

void TestE2EMagnifier::liesWholeOnThePointersMonitor_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("monitor"); // empty: on no monitor, so no magnifier
    const QRect A(0, 0, 800, 600), B(800, 0, 800, 1200);
    QTest::newRow("smaller monitor, by the taller one") << QPoint(790, 300) << A;
    QTest::newRow("smaller monitor, bottom right") << QPoint(799, 599) << A;
    QTest::newRow("taller monitor, by the smaller one") << QPoint(805, 580) << B;
    QTest::newRow("taller monitor, bottom left") << QPoint(800, 1199) << B;
    QTest::newRow("on neither") << QPoint(300, 1000) << QRect();
}

void TestE2EMagnifier::liesWholeOnThePointersMonitor()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, monitor);
    if (ScreenSize != QSize(1600, 1200))
        QSKIP("needs the 1600x1200 screen of test_e2e_magnifier_monitors");
    Tool("xrandr", {"--setmonitor", "A", "800/211x600/158+0+0", "screen"});
    Tool("xrandr", {"--setmonitor", "B", "800/211x1200/317+800+0", "none"});
    SetRoot(Root);
    {
        TPicker Picker;
        const QRect Window = Picker.Geometry();
        ClickButton(Picker, 1);
        MoveTo(pointer);
        // Qt's primary screen is monitor A now: the whole root is asked for.
        QCoreApplication::processEvents();
        const QImage Root = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1600, 1200).toImage();
        QCOMPARE(Root.size(), QSize(1600, 1200));
        const QRect Magnifier = BoxOf(Root, Border, Window);
        if (monitor.isEmpty())
            QVERIFY2(Magnifier.isEmpty(), "a magnifier for a pointer on no monitor");
        else {
            QVERIFY2(!Magnifier.isEmpty(), "no magnifier");
            QVERIFY(monitor.contains(Magnifier));
            QVERIFY(!Magnifier.intersects(QRect(pointer - QPoint(6, 6), QSize(13, 13))));
        }
    }
    Tool("xrandr", {"--delmonitor", "B"});
    Tool("xrandr", {"--delmonitor", "A"});
}

// Monitors set and removed while the mode is on: the magnifier takes the new layout
// at the next reading.
void TestE2EMagnifier::monitorsChangingWhileOn()
{
    if (ScreenSize != QSize(1600, 1200))
        QSKIP("needs the 1600x1200 screen of test_e2e_magnifier_monitors");
    SetRoot(Root);
    TPicker Picker;
    const QRect Window = Picker.Geometry();
    ClickButton(Picker, 1);
    const QPoint Pointer(790, 300);
    auto Magnifier = [&] {
        Xdotool({"mousemove", "--sync", "791", "300"}); // news of a move, for a reading
        MoveTo(Pointer);
        QCoreApplication::processEvents();
        return BoxOf(QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1600, 1200).toImage(), Border, Window);
    };
    QVERIFY(Magnifier().left() > Pointer.x()); // one screen: room on the right
    Tool("xrandr", {"--setmonitor", "A", "800/211x600/158+0+0", "screen"});
    Tool("xrandr", {"--setmonitor", "B", "800/211x1200/317+800+0", "none"});
    QVERIFY(Magnifier().right() < Pointer.x()); // now on A, by its right edge
    Tool("xrandr", {"--delmonitor", "B"});
    Tool("xrandr", {"--delmonitor", "A"});
    QVERIFY(Magnifier().left() > Pointer.x());
    QCOMPARE(Picker.Process().state(), QProcess::Running);
}

// The pointer jumps from beside a green window onto the magnifier, which lies over
// that window: the key captures the green beneath, not a block of the magnifier.
void TestE2EMagnifier::aJumpOntoItCapturesTheScreenBeneath()
{
    SetRoot(Root);
    const QColor Green(0x00, 0xAA, 0x00);
    TMarks Beneath(QRect(900, 300, 200, 200), Green, false);
    TPicker Picker;
    const QRect Window = Picker.Geometry();
    ClickButton(Picker, 1);
    MoveTo(QPoint(890, 290)); // on the root, just above and left of the window
    const QRect Before = BoxOf(Screenshot(), Border, Window);
    QVERIFY2(!Before.isEmpty(), "no magnifier");
    QVERIFY(Before.intersects(Beneath.geometry()));
    const QPoint Onto = Before.center();
    QVERIFY(Beneath.geometry().contains(Onto));
    // A warped pointer makes no raw motion, and over another client's window no
    // motion reaches the root: the safety reading finds it.
    MoveTo(Onto);
    QTest::qWait(700);
    Picker.Focus();
    Xdotool({"key", "a"});
    Xdotool({"key", "ctrl+w"});
    QTest::qWait(100);
    QCOMPARE(Tool("xclip", {"-selection", "clipboard", "-o"}), QString("#00AA00"));
    const QRect After = BoxOf(Screenshot(), Border, Window);
    QVERIFY(!After.isEmpty() && !After.contains(Onto));
}

// A window shown over the magnifier while the mode is on (as a notification may be):
// the next move brings the whole magnifier back on top.
void TestE2EMagnifier::staysAboveAWindowShownOverIt()
{
    SetRoot(Root);
    TPicker Picker;
    const QRect Window = Picker.Geometry();
    ClickButton(Picker, 1);
    MoveTo(QPoint(300, 600));
    const QRect Shown = BoxOf(Screenshot(), Border, Window);
    QVERIFY2(!Shown.isEmpty(), "no magnifier");
    // Clear of the pointer, whose warp would otherwise move no pointer on the root.
    const TMarks Over(Shown.adjusted(0, 0, 40, 40), QColor(0xFF, 0x80, 0x00), false);
    QVERIFY2(BoxOf(Screenshot(), Border, Window) != Shown, "the window shown later is not over the magnifier");
    MoveTo(QPoint(303, 602));
    QCOMPARE(BoxOf(Screenshot(), Border, Window), Shown.translated(3, 2));
}

void TestE2EMagnifier::goneWhenTheModeEndsOrTheWindowCloses()
{
    SetRoot(Root);
    TPicker Picker;
    const QRect Window = Picker.Geometry();
    Picker.Focus();
    ClickButton(Picker, 1);
    MoveTo(QPoint(200, 700));
    const QRect Shown = BoxOf(Screenshot(), Border, Window);
    QVERIFY2(!Shown.isEmpty(), "no magnifier");
    // Its X window: out of the window manager's hands, and never given the focus.
    const QStringList Ids = Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid",
                                             QString::number(Picker.Process().processId()), "--name", ""})
                                .split('\n', Qt::SkipEmptyParts);
    QString Info;
    for (const QString& Id : Ids) {
        const QString I = Tool("xwininfo", {"-id", Id});
        if (I.contains(QString("Absolute upper-left X:  %1\n").arg(Shown.left())) && I.contains(QString("Width: %1\n").arg(Shown.width())))
            Info = I;
    }
    QVERIFY2(!Info.isEmpty(), "no X window where the magnifier is");
    QVERIFY(Info.contains("Override Redirect State: yes"));
    QCOMPARE(Tool("xdotool", {"getwindowfocus"}).trimmed().toULongLong(), Picker.WindowId().toULongLong());
    ClickButton(Picker, 1); // the mode goes off
    MoveTo(QPoint(200, 700));
    QVERIFY2(BoxOf(Screenshot(), Border, Window).isEmpty(), "a magnifier with the mode off");

    ClickButton(Picker, 1);
    MoveTo(QPoint(220, 720));
    QVERIFY2(!BoxOf(Screenshot(), Border, Window).isEmpty(), "no magnifier");
    Picker.Close();
    QCOMPARE(Picker.WaitForExit(5000), 0);
    QVERIFY2(BoxOf(Screenshot(), Border).isEmpty(), "a magnifier left behind");
}

QTEST_MAIN(TestE2EMagnifier)
#include "test_e2e_magnifier.moc"
