// TSpoit against a fake screen: what it asks the screen for and what it keeps.
#include "ColorSpoit.h"
#include "FakeScreen.h"

#include <QtTest>
#include <climits>
#include <memory>

// init gives each test a new TFakeScreen and cleanup drops it, so counters such as Reads start at
// zero in every test.
class TestSpoit : public QObject {
    Q_OBJECT
    std::unique_ptr<TFakeScreen> Screen;

private slots:
    void init()
    {
        Screen = std::make_unique<TFakeScreen>();
        Screen->PointerKnown = false;
        Screen->Pixel = 0x00123456; // anything but 0, so a stray reading shows
    }
    void cleanup() { Screen.reset(); }

    void newSpoitHoldsBlackWithoutReading()
    {
        TSpoit Spoit;
        QCOMPARE(Spoit.GetColor(), TColor(0));
        QCOMPARE(Screen->Reads, 0);
    }

    void getColorNeverReadsTheScreen()
    {
        TSpoit Spoit;
        Spoit.PickAt(3, 4);
        const int ReadsAfterPick = Screen->Reads;
        // After this change any further screen read would return a different colour, so two equal
        // results prove that GetColor returns the stored value.
        Screen->Pixel = 0x00ABCDEF; // a second reading would now be seen
        const TColor First = Spoit.GetColor();
        const TColor Second = Spoit.GetColor();
        QCOMPARE(First, TColor(0x00123456));
        QCOMPARE(Second, First);
        QCOMPARE(Screen->Reads, ReadsAfterPick);
    }

    void pickAt_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<TColor>("pixel");

        QTest::newRow("origin, black") << 0 << 0 << TColor(0);
        QTest::newRow("mixed colour") << 123 << 45 << TColor(0x00336699);
        QTest::newRow("white") << 639 << 479 << clWhite;
        // Coordinates past 639 or 479, negative ones and the int extremes must reach the screen
        // unchanged. Whatever comes back, clInvalid or a value with the top bit set, must be kept
        // as it is.
        QTest::newRow("invalid pixel kept") << 640 << 480 << clInvalid;
        QTest::newRow("negative x") << -1 << 10 << clInvalid;
        QTest::newRow("negative y") << 10 << -7 << TColor(0x000000FF);
        QTest::newRow("both negative") << -300 << -200 << TColor(0x00FF0000);
        QTest::newRow("int extremes") << INT_MIN << INT_MAX << TColor(0x00010203);
        QTest::newRow("top bit value kept") << 5 << 6 << TColor(0x80000008);
    }
    void pickAt()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(TColor, pixel);

        TSpoit Spoit;
        Screen->Pixel = pixel;
        Spoit.PickAt(x, y);
        // There is exactly one read per PickAt, at the very point given.
        QCOMPARE(Screen->Reads, 1);
        QCOMPARE(Screen->LastRead, QPoint(x, y));
        QCOMPARE(Spoit.GetColor(), pixel);
    }

    void laterPickReplacesColour()
    {
        TSpoit Spoit;
        Screen->Pixel = 0x00FF00FF;
        Spoit.PickAt(1, 1);
        // An invalid result also replaces the earlier colour, and a later pick replaces it again.
        Screen->Pixel = clInvalid;
        Spoit.PickAt(-1, -1);
        QCOMPARE(Spoit.GetColor(), clInvalid);
        Screen->Pixel = 0;
        Spoit.PickAt(2, 2);
        QCOMPARE(Spoit.GetColor(), TColor(0));
        QCOMPARE(Screen->Reads, 3);
    }

    void spoitsKeepTheirOwnColour()
    {
        TSpoit A;
        TSpoit B;
        Screen->Pixel = 0x00111111;
        A.PickAt(0, 0);
        // Both spoits read the same fake, so the two different colours show that each keeps its
        // own value.
        Screen->Pixel = 0x00222222;
        B.PickAt(0, 0);
        QCOMPARE(A.GetColor(), TColor(0x00111111));
        QCOMPARE(B.GetColor(), TColor(0x00222222));
    }

    // With the fake removed the offscreen platform's own backend answers: nothing to
    // read and no pointer, and the fake is not asked any more.
    void nativeBackendRestoredOffscreen()
    {
        // This check fails on any other platform. Qt Test runs slots in declaration order and this
        // one comes last, so removing the backend here cannot affect the tests above it.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        platform::SetScreenBackend(nullptr);
        TSpoit Spoit;
        Spoit.PickAt(0, 0);
        QCOMPARE(Spoit.GetColor(), clInvalid);
        // 17 and 29 are sentinels: when GetCursorPos returns false it must leave both untouched.
        int X = 17;
        int Y = 29;
        QVERIFY(!platform::GetCursorPos(X, Y));
        QCOMPARE(X, 17);
        QCOMPARE(Y, 29);
        QCOMPARE(Screen->Reads, 0);
    }
};

QTEST_MAIN(TestSpoit)
#include "test_spoit.moc"
