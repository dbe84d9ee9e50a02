// The eyedropper on the real window with a fake screen: switching the mode, the
// live tick, capture by key, the swatch by mouse press, and the failure values.
#include "Clipboard.h"
#include "ColorSpoit.h"
#include "FakeScreen.h"
#include "FlatButtons.h"
#include "Inspector.h"
#include "Label.h"
#include "PickerFixture.h"
#include "ScrollBar.h"
#include "SpinEdit.h"
#include "Timer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

namespace {

const QString Prompt = QString::fromUtf8(" 何かキー\r\nを押すと色を\r\n 取得します");

void VerifyBars(int R, int G, int B)
{
    QCOMPARE(FrmMain->sclRed->Position(), R);
    QCOMPARE(FrmMain->sclGreen->Position(), G);
    QCOMPARE(FrmMain->sclBlue->Position(), B);
}

void PressKey(Qt::Key Key, bool Repeat = false)
{
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, QString(), Repeat);
    QCoreApplication::sendEvent(FrmMain->windowHandle(), &Press);
}

} // namespace

class TestEyedropper : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen = new TFakeScreen;
        Fixture = new TPickerFixture;
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(FrmMain));
    }
    void cleanup()
    {
        delete Fixture;
        delete Screen;
    }

    void offStateLeavesKeysAndPressesAlone();
    void switchingOnAndOff_data();
    void switchingOnAndOff();
    void tickPaintsButtonAndLabel();
    void tickWithoutAPointerPositionSkipsTheReading();
    void keyCapturesTheButtonsColourAndGoesOn();
    void keyBeforeTheFirstTickCapturesButtonFace();
    void failedReadingCapturesWhite();
    void repeatedKeyCapturesEachTime();
    void ctrlWCapturesOnceAndCopiesTheCapture();
    void mousePressOnTheSurfacePaintsOnlyTheSwatch();
    void ticksFollowTheScreensNews();
    void aReadingOfNewsAsksAheadForTheNextOne();
    void newsSoonAfterAReadingWaitsForTheNextOne();

private:
    TFakeScreen* Screen = nullptr;
    TPickerFixture* Fixture = nullptr;
};

void TestEyedropper::offStateLeavesKeysAndPressesAlone()
{
    FrmMain->spnG->Editor()->setFocus();
    Screen->Pixel = 0x336699;
    PressKey(Qt::Key_Up);
    VerifyBars(0, 1, 0); // the key reached the spin edit and nothing was captured
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x000100));
    QTest::mouseClick(FrmMain->Surface(), Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x000100));
    QCOMPARE(Screen->Reads, 0);
}

void TestEyedropper::switchingOnAndOff_data()
{
    QTest::addColumn<bool>("byLabel");
    QTest::newRow("button") << false;
    QTest::newRow("label") << true;
}

void TestEyedropper::switchingOnAndOff()
{
    QFETCH(bool, byLabel);
    auto Click = [&] {
        if (byLabel)
            QTest::mouseClick(&FrmMain->lblSpoitMsg->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(FrmMain->ftbSpoit, Qt::LeftButton, {}, QPoint(5, 5));
    };
    FrmMain->fbtHTML->SetEnabled(false);
    FrmMain->lblHtmlCode->SetEnabled(false);
    Click();
    QVERIFY(FrmMain->Timer1->Enabled());
    QVERIFY(FrmMain->fbtHTML->Enabled() && FrmMain->lblHtmlCode->Enabled());
    QCOMPARE(FrmMain->lblSpoitMsg->Caption(), Prompt);
    QCOMPARE(FrmMain->lblSpoitMsg->Widget().pos(), QPoint(240, 34));
    QCOMPARE(FrmMain->lblSpoitMsg->Height(), 3 * QFontMetrics(FrmMain->lblSpoitMsg->Widget().font()).height());
    QCOMPARE(FrmMain->ftbSpoit->Color(), clBtnFace); // until the first tick
    QCOMPARE(FrmMain->lblSpoitMsg->Color(), clBtnFace);

    Screen->Pixel = 0x1E64C8;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x1E64C8));
    PressKey(Qt::Key_Space);
    VerifyBars(200, 100, 30);

    Click();
    QVERIFY(!FrmMain->Timer1->Enabled());
    QCOMPARE(FrmMain->lblSpoitMsg->Caption(), QString("スポイト"));
    QCOMPARE(FrmMain->lblSpoitMsg->Widget().pos(), QPoint(252, 44));
    QCOMPARE(FrmMain->ftbSpoit->Color(), clBtnFace);
    QCOMPARE(FrmMain->lblSpoitMsg->Color(), clBtnFace);
    // The capture stays, and so does the sampler's reading.
    VerifyBars(200, 100, 30);
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), QString("#C8641E"));
    QCOMPARE(TFrmMainInspector::Spoit()->GetColor(), TColor(0x1E64C8));
    const int Reads = Screen->Reads;
    QTest::qWait(40);
    QCOMPARE(Screen->Reads, Reads); // no tick after switching off
}

void TestEyedropper::tickPaintsButtonAndLabel()
{
    FrmMain->ftbSpoit->click();
    Screen->Pixel = 0x0A0B0C;
    QTRY_COMPARE(FrmMain->lblSpoitMsg->Color(), TColor(0x0A0B0C));
    QCOMPARE(FrmMain->ftbSpoit->Color(), TColor(0x0A0B0C));
    QCOMPARE(Screen->LastRead, QPoint(-40, 300)); // passed on unchanged
    // A tick changes nothing of the colour being edited.
    VerifyBars(0, 0, 0);
    QCOMPARE(FrmMain->Label1->Color(), TColor(0));
}

void TestEyedropper::tickWithoutAPointerPositionSkipsTheReading()
{
    Screen->PointerKnown = false;
    FrmMain->ftbSpoit->click();
    QTest::qWait(50);
    QCOMPARE(Screen->Reads, 0);
    QCOMPARE(FrmMain->ftbSpoit->Color(), clBtnFace);
    Screen->PointerKnown = true;
    QTRY_VERIFY(Screen->Reads > 0);
}

void TestEyedropper::keyCapturesTheButtonsColourAndGoesOn()
{
    FrmMain->ftbSpoit->click();
    Screen->Pixel = 0x1E64C8;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x1E64C8));
    FrmMain->spnB->Editor()->setFocus();
    PressKey(Qt::Key_Up);
    // Captured 200, 100, 30, then the Up key went on to the blue spin edit.
    VerifyBars(200, 100, 31);
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x1F64C8));
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), QString("#C8641F"));
    QCOMPARE(FrmMain->lblWebSafe->Caption(), QString("#CC6633"));
    QVERIFY(FrmMain->Timer1->Enabled());
}

void TestEyedropper::keyBeforeTheFirstTickCapturesButtonFace()
{
    FrmMain->ftbSpoit->click();
    PressKey(Qt::Key_A); // no tick has been delivered yet
    VerifyBars(15, 0, 0);
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x00000F)); // recomposed by the red bar's chain
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), QString("#0F0000"));
    // The same key once the bars are there already leaves the face colour on the swatch.
    FrmMain->Timer1->SetEnabled(false);
    FrmMain->Timer1->SetEnabled(true);
    PressKey(Qt::Key_A);
    QCOMPARE(FrmMain->Label1->Color(), clBtnFace);
}

void TestEyedropper::failedReadingCapturesWhite()
{
    Screen->Pixel = clInvalid;
    FrmMain->ftbSpoit->click();
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), clInvalid);
    QCOMPARE(FrmMain->lblSpoitMsg->Color(), clInvalid);
    PressKey(Qt::Key_Shift);
    VerifyBars(255, 255, 255);
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), QString("#FFFFFF"));
    QCOMPARE(FrmMain->Label1->Color(), TColor(0xFFFFFF));
}

void TestEyedropper::repeatedKeyCapturesEachTime()
{
    FrmMain->ftbSpoit->click();
    for (TColor C : {TColor(0x010203), TColor(0x040506), TColor(0x070809)}) {
        Screen->Pixel = C;
        QTRY_COMPARE(FrmMain->ftbSpoit->Color(), C);
        PressKey(Qt::Key_X, true);
        VerifyBars(RedOf(C), GreenOf(C), BlueOf(C));
    }
}

void TestEyedropper::ctrlWCapturesOnceAndCopiesTheCapture()
{
    FrmMain->ftbSpoit->click();
    Screen->Pixel = 0x336699;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x336699));
    TEventLog::Start();
    QTest::keyClick(FrmMain->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    TEventLog::Stop();
    QCOMPARE(TEventLog::Events.count("FrmMain"), 1); // the Ctrl key, not the W
    QCOMPARE(TEventLog::Events.count("HTML1"), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QString("#996633"));
}

void TestEyedropper::mousePressOnTheSurfacePaintsOnlyTheSwatch()
{
    FrmMain->ftbSpoit->click();
    QTest::mouseClick(FrmMain->Surface(), Qt::RightButton, {}, QPoint(200, 100));
    QCOMPARE(FrmMain->Label1->Color(), TColor(0)); // the sampler's first value: no tick yet
    Screen->Pixel = 0x445566;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x445566));
    QTest::mouseClick(FrmMain->Surface(), Qt::MiddleButton, {}, QPoint(220, 110));
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x445566));
    VerifyBars(0, 0, 0);
    QCOMPARE(FrmMain->lblHtmlCode->Caption(), QString("#000000"));
    // A press on a control is not a press on the surface.
    Screen->Pixel = 0x778899;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x778899));
    QTest::mouseClick(&FrmMain->Label5->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(FrmMain->Label1->Color(), TColor(0x445566));
}

// A screen that reports its changes is read when it reports one, not every 10 ms; the
// subscription lasts as long as the mode.
void TestEyedropper::ticksFollowTheScreensNews()
{
    TFakeNews News;
    Screen->GivesNews = &News;
    FrmMain->ftbSpoit->click();
    QVERIFY(News.Listening);
    Screen->Pixel = 0x102030;
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), TColor(0x102030)); // the first tick is owed

    // Quiet: at most a safety reading, where polling would have read about twenty times.
    int Reads = Screen->Reads;
    QTest::qWait(200);
    QVERIFY2(Screen->Reads - Reads <= 1, qPrintable(QString::number(Screen->Reads - Reads)));

    // News is read, and the button shows it.
    for (TColor C : {TColor(0x405060), TColor(0x708090)}) {
        Screen->Pixel = C;
        Reads = Screen->Reads;
        News.Tell();
        QTRY_COMPARE(FrmMain->ftbSpoit->Color(), C);
        QCOMPARE(FrmMain->lblSpoitMsg->Color(), C);
        QVERIFY(Screen->Reads > Reads);
    }
    PressKey(Qt::Key_A);
    VerifyBars(0x90, 0x80, 0x70);

    // Off: no subscription, and news reads nothing.
    FrmMain->ftbSpoit->click();
    QVERIFY(!News.Listening);
    Reads = Screen->Reads;
    News.Tell();
    QTest::qWait(50);
    QCOMPARE(Screen->Reads, Reads);
}

// After a reading of news the next pointer query is asked for the moment the next
// reading is allowed; the reading then takes it, or, with no news by then, it is
// dropped, as it is when the mode goes off. A reading that was not of news asks
// nothing ahead.
void TestEyedropper::aReadingOfNewsAsksAheadForTheNextOne()
{
    TFakeNews News;
    Screen->GivesNews = &News;
    const int ReadsBefore = Screen->Reads;
    FrmMain->ftbSpoit->click();
    QTRY_VERIFY(Screen->Reads > 0);
    QTRY_VERIFY(!News.Held);
    QTRY_VERIFY(!News.AskPending); // the first reading's, if any, has ended
    const int Interval = FrmMain->Timer1->Interval();

    // Nothing more comes: the quiet spell ends with no reading, and the query is dropped.
    QElapsedTimer Clock;
    Clock.start();
    const std::int64_t Before = Clock.msecsSinceReference() + Clock.elapsed();
    const int Asked = News.AskedFor.size(), Dropped = News.Dropped;
    News.Tell();
    QTRY_COMPARE(News.AskedFor.size(), Asked + 1);
    const std::int64_t After = Clock.msecsSinceReference() + Clock.elapsed();
    // For the moment the next reading is allowed: the reading came between Before and
    // After (in whole milliseconds, which two timers may round a millisecond apart).
    QVERIFY(News.AskedFor.last() >= Before + Interval - 1);
    QVERIFY(News.AskedFor.last() <= After + Interval + 1);
    const int Reads = Screen->Reads;
    QTRY_COMPARE(News.Dropped, Dropped + 1);
    QCOMPARE(Screen->Reads, Reads);

    // News in the quiet spell: the reading at its end takes the answer.
    const int Taken = News.Taken;
    News.Tell();
    QTRY_VERIFY(News.AskPending);
    News.Tell();
    QTRY_COMPARE(News.Taken, Taken + 1);

    // The safety readings ask nothing ahead.
    QTRY_VERIFY(!News.AskPending);
    const int AskedNow = News.AskedFor.size();
    const int SafetyReads = Screen->Reads;
    QTRY_VERIFY_WITH_TIMEOUT(Screen->Reads > SafetyReads, 2000);
    QTest::qWait(50);
    QCOMPARE(News.AskedFor.size(), AskedNow);

    // Every reading's writes waited for the end of its tick, and none wait now.
    QCOMPARE(News.ReadsWithWritesHeld, Screen->Reads - ReadsBefore);
    QVERIFY(!News.WritesHeld);

    // The mode goes off with a query asked: it is dropped.
    News.Tell();
    QTRY_VERIFY(News.AskPending);
    FrmMain->ftbSpoit->click();
    QVERIFY(!News.AskPending);
    QVERIFY(!News.WritesHeld);
}

// Every reading repaints the button, and a screen that reports changes reports that
// drawing (and whatever else changed meanwhile) a moment after the reading. What comes
// before the next reading is allowed waits to be collected then: it does not wake the
// picker once for each change, every reading still comes, and the last change shows.
void TestEyedropper::newsSoonAfterAReadingWaitsForTheNextOne()
{
    TFakeNews News;
    Screen->GivesNews = &News;
    FrmMain->ftbSpoit->click();
    QTRY_VERIFY(Screen->Reads > 0);
    QTRY_VERIFY(!News.Held); // the first reading is done and the screen is watched

    const int Reads = Screen->Reads;
    const int Woken = News.Woken;
    int Seen = Reads;
    News.Tell(); // the pointer starts moving
    QElapsedTimer Moving;
    Moving.start();
    for (TColor C = 0x010203; Moving.elapsed() < 200; QTest::qWait(1)) {
        if (Screen->Reads == Seen)
            continue;
        Seen = Screen->Reads;
        Screen->Pixel = C += 0x010101;
        News.Tell();
    }
    QTRY_COMPARE(FrmMain->ftbSpoit->Color(), Screen->Pixel);
    QCOMPARE(FrmMain->lblSpoitMsg->Color(), Screen->Pixel);
    QVERIFY2(Screen->Reads - Reads >= 5, qPrintable(QString::number(Screen->Reads - Reads)));
    // Only the first change came to a picker that was watching.
    QVERIFY2(News.Woken - Woken <= 1, qPrintable(QString("%1 wake-ups for %2 readings")
                                                    .arg(News.Woken - Woken).arg(Screen->Reads - Reads)));
    QTRY_VERIFY(!News.Held); // the last change was read: watching again
}

QTEST_MAIN(TestEyedropper)
#include "test_eyedropper.moc"
