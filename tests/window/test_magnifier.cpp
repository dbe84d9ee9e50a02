// The eyedropper's magnifier on the real window with a fake screen: where it goes for
// a table of pointers and monitor layouts, what it shows on the tick of each reading,
// when it repaints, and that a pointer landing on it never reads it.
#include "FakeScreen.h"
#include "FlatButtons.h"
#include "Label.h"
#include "Magnifier.h"
#include "PickerFixture.h"
#include "Timer.h"

#include <QtTest>

Q_DECLARE_METATYPE(QVector<QRect>)

namespace {

// A screen whose every pixel tells where it is: red the column, green the row.
std::uint32_t Coordinates(int X, int Y) { return std::uint32_t(X & 0xFF) | std::uint32_t(Y & 0xFF) << 8 | 0x400000; }

QRect Square(const QPoint& P) { return QRect(P - QPoint(6, 6), QSize(13, 13)); }

} // namespace

class TestMagnifier : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen = new TFakeScreen;
        Screen->Image = &Coordinates;
        Screen->MonitorList = {QRect(0, 0, 1920, 1080)};
        Fixture = new TPickerFixture;
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
        Magnifier = FrmMain->findChild<TMagnifier*>();
        QVERIFY(Magnifier);
    }
    void cleanup()
    {
        delete Fixture;
        delete Screen;
    }

    void placement_data();
    void placement();
    void centreIsTheReadingOfTheSameTick();
    void repaintsOnlyWhenWhatItShowsChanges();
    void aPointerLandingOnItNeverReadsIt();
    void aSmallStepLeavesOnlyTheStripsBehind();
    void monitorsChangingWhileOn();
    void goneWithTheModeAndTheWindow();

private:
    // Switches the mode on; the ticks are then run one by one, outside the event loop.
    void SwitchOn()
    {
        FrmMain->ftbSpoit->click();
        QVERIFY(FrmMain->Timer1->Enabled());
    }
    void Tick(const QPoint& Pointer)
    {
        Screen->Pointer = Pointer;
        FrmMain->Timer1->OnTimer(FrmMain->Timer1);
    }
    TFakeScreen* Screen = nullptr;
    TPickerFixture* Fixture = nullptr;
    TMagnifier* Magnifier = nullptr;
};

void TestMagnifier::placement_data()
{
    QTest::addColumn<QVector<QRect>>("monitors");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("side"); // where it lies: 0 hidden, else 1 + right + 2 * below
    const QVector<QRect> One{QRect(0, 0, 1920, 1080)};
    const QVector<QRect> Two{QRect(0, 0, 800, 600), QRect(800, 0, 1280, 1024)};
    const QVector<QRect> Left{QRect(-1280, 200, 1280, 800), QRect(0, 0, 1920, 1080)};
    QTest::newRow("middle") << One << QPoint(900, 500) << 4;
    QTest::newRow("right edge") << One << QPoint(1919, 500) << 3;
    QTest::newRow("bottom edge") << One << QPoint(900, 1079) << 2;
    QTest::newRow("bottom right corner") << One << QPoint(1919, 1079) << 1;
    QTest::newRow("top left corner") << One << QPoint(0, 0) << 4;
    QTest::newRow("just room on the right") << One << QPoint(1919 - 24 - 67, 500) << 4;
    QTest::newRow("one short on the right") << One << QPoint(1920 - 24 - 67, 500) << 3;
    QTest::newRow("small monitor by the big one") << Two << QPoint(790, 300) << 3;
    QTest::newRow("small monitor, bottom right") << Two << QPoint(799, 599) << 1;
    QTest::newRow("big monitor by the small one") << Two << QPoint(800, 590) << 4;
    QTest::newRow("under the small monitor") << Two << QPoint(300, 900) << 0;
    QTest::newRow("monitor at negative coordinates") << Left << QPoint(-10, 990) << 1;
    QTest::newRow("one pixel wide monitor") << QVector<QRect>{QRect(0, 0, 1, 1080)} << QPoint(0, 500) << 0;
    QTest::newRow("monitor narrower than the window") << QVector<QRect>{QRect(0, 0, 60, 1080)} << QPoint(30, 500) << 0;
    QTest::newRow("no monitors") << QVector<QRect>{} << QPoint(50, 500) << 0;
}

void TestMagnifier::placement()
{
    QFETCH(QVector<QRect>, monitors);
    QFETCH(QPoint, pointer);
    QFETCH(int, side);
    Screen->MonitorList = monitors;
    // Off every monitor the screen reads nothing, as the X11 screen does.
    Screen->Image = [monitors](int X, int Y) {
        for (const QRect& M : monitors)
            if (M.contains(X, Y))
                return Coordinates(X, Y);
        return 0xFFFFFFFFu;
    };
    SwitchOn();
    Tick(pointer);
    const QRect Place = Magnifier->Place();
    if (side == 0) {
        QVERIFY(Place.isEmpty());
        QVERIFY(!Magnifier->isVisible());
        return;
    }
    QVERIFY(Magnifier->isVisible());
    const QRect& Monitor = *std::find_if(monitors.begin(), monitors.end(), [&](const QRect& M) { return M.contains(pointer); });
    QVERIFY(Monitor.contains(Place));
    QVERIFY(!Place.intersects(Square(pointer)));
    const bool Right = (side - 1) & 1, Below = (side - 1) & 2;
    QCOMPARE(Place.left(), Right ? pointer.x() + TMagnifier::Gap : pointer.x() - TMagnifier::Gap - Place.width() + 1);
    QCOMPARE(Place.top(), Below ? pointer.y() + TMagnifier::Gap : pointer.y() - TMagnifier::Gap - Place.height() + 1);
    QVERIFY(Magnifier->BlockSize() >= 6);
}

void TestMagnifier::centreIsTheReadingOfTheSameTick()
{
    SwitchOn();
    const QPoint Path[] = {{100, 100}, {101, 100}, {101, 101}, {640, 480}, {1900, 1070}, {0, 0}};
    for (const QPoint& P : Path) {
        Tick(P);
        const QImage Shown = Magnifier->grab().toImage();
        const int Block = Magnifier->BlockSize();
        const int Origin = (Shown.width() - TMagnifier::Side * Block) / 2;
        auto BlockAt = [&](int Column, int Row) {
            // the middle of a block, clear of the centre's frame
            return Shown.pixelColor(Origin + Column * Block + Block / 2, Origin + Row * Block + Block / 2);
        };
        constexpr int M = TMagnifier::Side / 2;
        QCOMPARE(ColorToQColor(FrmMain->ftbSpoit->Color()), BlockAt(M, M));
        // Its neighbours are the screen's, the right way round.
        QCOMPARE(BlockAt(M + 1, M), ColorToQColor(Coordinates(P.x() + 1, P.y())));
        QCOMPARE(BlockAt(M, M - 1), ColorToQColor(Coordinates(P.x(), P.y() - 1)));
        QCOMPARE(BlockAt(0, 2 * M), ColorToQColor(Coordinates(P.x() - M, P.y() + M)));
    }
}

void TestMagnifier::repaintsOnlyWhenWhatItShowsChanges()
{
    SwitchOn();
    Tick({300, 300});
    QTest::qWait(50); // the first paint, and ticks of the running timer at the same place
    FrmMain->Timer1->SetEnabled(false); // no more ticks but ours (the magnifier stays)
    const int Before = Magnifier->Repaints();
    QVERIFY(Before > 0);
    Tick({300, 300});
    QTest::qWait(20);
    QCOMPARE(Magnifier->Repaints(), Before);
    // The same picture in a new place only moves the window.
    Screen->Image = [](int, int) { return 0x112233u; };
    Tick({310, 300});
    QTest::qWait(20);
    const int AfterChange = Magnifier->Repaints();
    QVERIFY(AfterChange > Before);
    Tick({320, 300});
    QTest::qWait(20);
    QCOMPARE(Magnifier->Repaints(), AfterChange);
    QCOMPARE(Magnifier->Place().topLeft(), QPoint(320 + TMagnifier::Gap, 300 + TMagnifier::Gap));
}

// The fake screen shows the magnifier where it lies, as the real one does.
void TestMagnifier::aPointerLandingOnItNeverReadsIt()
{
    Screen->Covered = [this] { return Magnifier->Place(); };
    SwitchOn();
    Tick({300, 300});
    const QRect Before = Magnifier->Place();
    QVERIFY(!Before.isEmpty());
    const QPoint Onto = Before.center();
    const TColor Earlier = FrmMain->ftbSpoit->Color();
    Tick(Onto);
    // It has moved out of the way, and the screen there is not yet drawn again: no
    // reading this tick.
    QVERIFY(!Magnifier->Place().intersects(Square(Onto)));
    QVERIFY(!Screen->Settled(Onto.x(), Onto.y()));
    QCOMPARE(FrmMain->ftbSpoit->Color(), Earlier);
    Tick(Onto);
    QCOMPARE(FrmMain->ftbSpoit->Color(), Earlier);
    // Drawn again: the reading is the screen beneath.
    Screen->VacatedList.clear();
    Tick(Onto);
    QCOMPARE(FrmMain->ftbSpoit->Color(), TColor(Coordinates(Onto.x(), Onto.y())));
    QVERIFY(FrmMain->ftbSpoit->Color() != TColor(Screen->CoverColour));
}

// Where the window still lies after a step, nothing beneath is drawn again, and
// nothing needs to be: only the strips it left wait for drawing.
void TestMagnifier::aSmallStepLeavesOnlyTheStripsBehind()
{
    SwitchOn();
    Tick({300, 300});
    const QRect Before = Magnifier->Place();
    Screen->VacatedList.clear();
    Tick({303, 302});
    const QRect After = Magnifier->Place();
    QCOMPARE(After, Before.translated(3, 2));
    QRegion Left;
    for (const QRect& R : std::as_const(Screen->VacatedList))
        Left += R;
    QCOMPARE(Left, QRegion(Before).subtracted(After));
    QVERIFY(Screen->Settled(After.center().x(), After.center().y()));
    QVERIFY(!Screen->Settled(Before.left(), Before.top()));
}

void TestMagnifier::monitorsChangingWhileOn()
{
    SwitchOn();
    Tick({1000, 500});
    QCOMPARE(Magnifier->Place().topLeft(), QPoint(1024, 524));
    Screen->MonitorList = {QRect(0, 0, 1080, 1080)};
    Tick({1000, 500});
    QCOMPARE(Magnifier->Place().right(), 1000 - TMagnifier::Gap);
    Screen->MonitorList = {QRect(0, 0, 900, 1080)};
    Tick({1000, 500});
    QVERIFY(!Magnifier->isVisible());
}

void TestMagnifier::goneWithTheModeAndTheWindow()
{
    SwitchOn();
    Tick({500, 500});
    QVERIFY(Magnifier->isVisible());
    FrmMain->ftbSpoit->click();
    QVERIFY(!Magnifier->isVisible());
    QVERIFY(!FrmMain->Timer1->Enabled());
    SwitchOn();
    Tick({500, 500});
    QVERIFY(Magnifier->isVisible());
    QPointer<TMagnifier> Watch(Magnifier);
    FrmMain->close();
    delete Fixture; // the program's own teardown
    Fixture = nullptr;
    QVERIFY(Watch.isNull());
}

QTEST_MAIN(TestMagnifier)
#include "test_magnifier.moc"
