// The X11 sampler's news on a real X server: the pointer's motion (device motion
// through XTest, and a warped pointer), drawing under the pointer and elsewhere,
// events the latest reading already shows, monitors set and removed with xrandr,
// a flood of motion, and a server that lacks an extension.
#include "QtXConnection.h"
#include "ScreenPacer.h"
#include "ScreenX11.h"
#include "WindowX11.h"

#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

bool RunTool(const QString& Program, const QStringList& Args)
{
    QProcess P;
    P.start(Program, Args);
    return P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// As a pointer device moves it: XTest motion, which makes raw events.
void DeviceMoveTo(int X, int Y)
{
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FirstScreen()->root,
                        std::int16_t(X), std::int16_t(Y), 0);
    Sync();
}

// As xdotool mousemove does it: WarpPointer, which makes no raw event.
void WarpTo(int X, int Y)
{
    xcb_warp_pointer(Connection(), XCB_WINDOW_NONE, FirstScreen()->root, 0, 0, 0, 0, std::int16_t(X),
                     std::int16_t(Y));
    Sync();
}

// An override-redirect window of one colour, shown at once; made over C (by default
// the test's own connection).
xcb_window_t Patch(const QRect& R, std::uint32_t Pixel, xcb_connection_t* C = Connection())
{
    const xcb_window_t W = xcb_generate_id(C);
    const std::uint32_t Values[] = {Pixel, 1};
    xcb_create_window(C, XCB_COPY_FROM_PARENT, W, FirstScreen()->root, std::int16_t(R.x()),
                      std::int16_t(R.y()), std::uint16_t(R.width()), std::uint16_t(R.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
    xcb_map_window(C, W);
    std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
    return W;
}

void Destroy(xcb_window_t W)
{
    xcb_destroy_window(Connection(), W);
    Sync();
}

// A window with no background, so that where a window over it has left the screen
// keeps that window's pixels until this one draws there again.
class TKeepingWindow {
public:
    explicit TKeepingWindow(const QRect& R) : FRect(R)
    {
        xcb_connection_t* C = Connection();
        FWindow = xcb_generate_id(C);
        const std::uint32_t Values[] = {XCB_BACK_PIXMAP_NONE, 1};
        xcb_create_window(C, XCB_COPY_FROM_PARENT, FWindow, FirstScreen()->root, std::int16_t(R.x()),
                          std::int16_t(R.y()), std::uint16_t(R.width()), std::uint16_t(R.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, Values);
        FGc = xcb_generate_id(C);
        xcb_create_gc(C, FGc, FWindow, 0, nullptr);
        xcb_map_window(C, FWindow);
    }
    ~TKeepingWindow()
    {
        xcb_free_gc(Connection(), FGc);
        Destroy(FWindow);
    }
    void Fill(std::uint32_t Pixel) { Fill(Pixel, QRect(QPoint(), FRect.size())); }
    // Part: in the window's own coordinates.
    void Fill(std::uint32_t Pixel, const QRect& Part)
    {
        xcb_change_gc(Connection(), FGc, XCB_GC_FOREGROUND, &Pixel);
        const xcb_rectangle_t R{std::int16_t(Part.x()), std::int16_t(Part.y()), std::uint16_t(Part.width()),
                                std::uint16_t(Part.height())};
        xcb_poly_fill_rectangle(Connection(), FWindow, FGc, 1, &R);
        Sync();
    }

private:
    QRect FRect;
    xcb_window_t FWindow = 0;
    xcb_gcontext_t FGc = 0;
};

// The root's pixel at (X, Y) as this test's own connection reads it.
std::uint32_t ScreenPixel(int X, int Y)
{
    xcb_get_image_reply_t* Reply = xcb_get_image_reply(
        Connection(),
        xcb_get_image(Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, FirstScreen()->root, std::int16_t(X),
                      std::int16_t(Y), 1, 1, ~std::uint32_t(0)),
        nullptr);
    std::uint32_t Pixel = 0xFFFFFFFF;
    if (Reply && xcb_get_image_data_length(Reply) >= 4) {
        const std::uint8_t* D = xcb_get_image_data(Reply);
        Pixel = std::uint32_t(D[0] | D[1] << 8 | D[2] << 16);
    }
    std::free(Reply);
    return Pixel;
}

// Another program that draws all the time, in a window of its own at Place, over a
// connection of its own, from a thread of its own: its drawing reaches the server
// while the sampler waits for answers.
class TBusyProgram {
public:
    explicit TBusyProgram(const QRect& Place)
    {
        FThread = std::thread([this, Place] {
            xcb_connection_t* C = xcb_connect(nullptr, nullptr);
            const xcb_screen_t* S = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
            const xcb_window_t W = xcb_generate_id(C);
            const std::uint32_t Values[] = {S->black_pixel, 1};
            xcb_create_window(C, XCB_COPY_FROM_PARENT, W, S->root, std::int16_t(Place.x()), std::int16_t(Place.y()),
                              std::uint16_t(Place.width()), std::uint16_t(Place.height()), 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
            xcb_map_window(C, W);
            const xcb_gcontext_t Gc = xcb_generate_id(C);
            xcb_create_gc(C, Gc, W, 0, nullptr);
            for (std::uint32_t Pixel = 0; !FStop; Pixel += 0x010203) {
                xcb_change_gc(C, Gc, XCB_GC_FOREGROUND, &Pixel);
                const xcb_rectangle_t R{0, 0, std::uint16_t(Place.width()), std::uint16_t(Place.height())};
                xcb_poly_fill_rectangle(C, W, Gc, 1, &R);
                std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            xcb_disconnect(C);
        });
    }
    ~TBusyProgram()
    {
        FStop = true;
        FThread.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// How many resources the server keeps for the client of connection Of.
quint32 ResourcesOf(xcb_connection_t* Of)
{
    xcb_connection_t* C = Connection();
    quint32 Total = 0;
    if (auto* Reply = xcb_res_query_client_resources_reply(
            C, xcb_res_query_client_resources(C, xcb_get_setup(Of)->resource_id_base), nullptr)) {
        for (auto It = xcb_res_query_client_resources_types_iterator(Reply); It.rem; xcb_res_type_next(&It))
            Total += It.data->count;
        std::free(Reply);
    }
    return Total;
}

// One eyedropper reading: the pointer, then the pixel under it.
std::uint32_t Reading(platform::TX11Sampler& S)
{
    int X = 0, Y = 0;
    return S.CursorPos(X, Y) ? S.ReadPixel(X, Y) : 0xFFFFFFFF;
}

// Collect takes the news, so it is asked until it has some (or for 5 s).
bool NewsArrives(platform::TX11Sampler& S)
{
    for (int Waited = 0; Waited < 5000; Waited += 10) {
        if (S.Collect(true))
            return true;
        QTest::qWait(10);
    }
    return false;
}

// A round trip on the sampler's connection that is not a reading: once it is back,
// every event the server sent before it is waiting in the sampler.
void RoundTrip(platform::TX11Sampler& S) { S.ReadPixel(0, 0); }

} // namespace

class TestSamplerNews : public QObject {
    Q_OBJECT
    platform::TX11Sampler* Sampler = nullptr;

private slots:
    void init()
    {
        QVERIFY(RunTool("xsetroot", {"-solid", "#FF0000"}));
        WarpTo(20, 30);
        Sampler = new platform::TX11Sampler(qGuiApp);
        QVERIFY(Sampler->Connection().OwnConnection());
        QCOMPARE(Sampler->News(), Sampler);
        Sampler->Listen(true);
        Reading(*Sampler);
        QVERIFY(!Sampler->Collect(true));
    }
    void cleanup() { delete Sampler; }

    void pointerMotionIsNews_data()
    {
        QTest::addColumn<bool>("warped");
        QTest::newRow("device motion (XTest)") << false;
        QTest::newRow("warped pointer") << true;
    }
    void pointerMotionIsNews()
    {
        QFETCH(bool, warped);
        warped ? WarpTo(200, 100) : DeviceMoveTo(200, 100);
        RoundTrip(*Sampler);
        QVERIFY(Sampler->Collect(true));
        QVERIFY(!Sampler->Collect(true)); // taken once
        // Motion the reading has already seen is not news.
        warped ? WarpTo(210, 110) : DeviceMoveTo(210, 110);
        Reading(*Sampler);
        RoundTrip(*Sampler);
        QVERIFY(!Sampler->Collect(true));
    }

    void drawingIsNewsOnlyUnderThePointer()
    {
        const xcb_window_t Elsewhere = Patch({300, 300, 50, 50}, FirstScreen()->white_pixel);
        RoundTrip(*Sampler);
        QVERIFY(!Sampler->Collect(true));
        // Under a compositing manager the screen changes when it has painted, later.
        const xcb_window_t Under = Patch({0, 0, 100, 100}, FirstScreen()->white_pixel);
        QVERIFY(NewsArrives(*Sampler));
        QTRY_COMPARE(Reading(*Sampler), 0xFFFFFFu);
        Destroy(Under);
        Destroy(Elsewhere);
        QVERIFY(NewsArrives(*Sampler)); // the root shows again under the pointer
    }

    // The server reports that drawing began once, and nothing more until the sampler
    // asks where it was done. A report taken in along with a reading's replies, while
    // nobody collects, must still wake the listener when the hold ends; else drawing
    // under the pointer later would go unheard.
    void drawingReportedWhileHeldWakesTheListenerLater()
    {
        QSignalSpy Arrivals(Sampler, &platform::TScreenNews::Arrived);
        Sampler->Hold(true);
        const xcb_window_t Elsewhere = Patch({300, 300, 50, 50}, FirstScreen()->white_pixel);
        auto DestroyElsewhere = qScopeGuard([&] { Destroy(Elsewhere); });
        RoundTrip(*Sampler);
        Sampler->Monitors(); // takes in what came with the round trip, as a reading does
        Sampler->Hold(false);
        const xcb_window_t Under = Patch({0, 0, 100, 100}, FirstScreen()->white_pixel);
        auto DestroyUnder = qScopeGuard([&] { Destroy(Under); });
        QVERIFY(Arrivals.wait(2000) || !Arrivals.isEmpty());
        QVERIFY(Sampler->Collect(true));
    }

    // Each subscription's damage object and region go with it: listening again and
    // again, with drawing placed in between, leaves nothing more on the server.
    void listeningAgainLeavesNothingBehind()
    {
        Sampler->Listen(false);
        RoundTrip(*Sampler);
        const quint32 Before = ResourcesOf(Sampler->Connection().Connection());
        QVERIFY(Before > 0);
        for (int I = 0; I < 3; ++I) {
            Sampler->Listen(true);
            RoundTrip(*Sampler); // the server has the subscription before the drawing
            const xcb_window_t Under = Patch({0, 0, 100, 100}, FirstScreen()->white_pixel);
            auto DestroyUnder = qScopeGuard([&] { Destroy(Under); });
            QVERIFY(NewsArrives(*Sampler));
            Sampler->Listen(false);
        }
        RoundTrip(*Sampler);
        QCOMPARE(ResourcesOf(Sampler->Connection().Connection()), Before);
    }

    // A screen that keeps drawing elsewhere: its reports come in while the sampler
    // waits to learn where earlier drawing was done. Drawing under the still pointer
    // must still be heard, with nobody collecting but the one who listens.
    void drawingUnderAStillPointerIsHeardWhileTheScreenIsBusyElsewhere()
    {
        bool News = false;
        connect(Sampler, &platform::TScreenNews::Arrived, this, [&] { News = Sampler->Collect(true) || News; });
        TBusyProgram Busy({300, 300, 50, 50});
        QTest::qWait(500);
        QVERIFY(!News);
        const xcb_window_t Under = Patch({0, 0, 100, 100}, FirstScreen()->white_pixel);
        auto DestroyUnder = qScopeGuard([&] { Destroy(Under); });
        QTRY_VERIFY_WITH_TIMEOUT(News, 2000);
    }

    // A window of ours leaves the place under the pointer, and the window beneath
    // draws there again only after the pointer query, whose image still shows ours.
    // The reading waits for that drawing and then reads the screen anew, whether the
    // window left during the tick or before it.
    void noReadingFromAnImageOfAWindowThatLeft_data()
    {
        QTest::addColumn<bool>("leftDuringTheTick");
        QTest::newRow("left during the tick") << true;
        QTest::newRow("left before the tick") << false;
    }
    void noReadingFromAnImageOfAWindowThatLeft()
    {
        QFETCH(bool, leftDuringTheTick);
        if (FirstScreen()->root_depth != 24)
            QSKIP("the colours are written as 24-bit pixels");
        const std::uint32_t Green = 0x00FF00, Magenta = 0xFF00FF;
        TKeepingWindow Beneath({50, 50, 100, 100});
        Beneath.Fill(Green);
        const QRect Ours(60, 60, 40, 40);
        const xcb_window_t Leaving = Patch(Ours, Magenta);
        WarpTo(80, 80);
        QCOMPARE(Reading(*Sampler), Magenta);
        QCOMPARE(Reading(*Sampler), Magenta); // at rest: the next image comes with the query
        auto Leave = [&] {
            xcb_unmap_window(Connection(), Leaving);
            Sync();
            Sampler->Vacated(Ours, QRect());
        };
        if (!leftDuringTheTick)
            Leave();
        int X = 0, Y = 0;
        QVERIFY(Sampler->CursorPos(X, Y));
        if (leftDuringTheTick)
            Leave();
        QCOMPARE(ScreenPixel(X, Y), Magenta); // the place still shows the window that left
        Beneath.Fill(Green);
        QTRY_VERIFY(Sampler->Settled(X, Y));
        QCOMPARE(Sampler->ReadPixel(X, Y), Green);
        Destroy(Leaving);
    }

    // Drawing where a window of ours has left, reported after the pointer query,
    // drops the image that came with the query only where it meets that image: the
    // image may show the window there. Drawing in such a place far from the pointer,
    // or in a part of it the image does not take in, leaves the image be, and the
    // reading needs no request of its own.
    void drawingWhereAWindowLeftDropsOnlyAnImageOfThatPlace_data()
    {
        QTest::addColumn<QPoint>("beneath"); // a 100 x 100 window; ours covers 40 x 40 of it
        QTest::addColumn<QRect>("drawn");    // by the window beneath, in its coordinates
        QTest::addColumn<std::uint32_t>("want");
        QTest::addColumn<unsigned>("requests");
        const QRect All(0, 0, 100, 100);
        QTest::newRow("place in the image") << QPoint(50, 50) << All << std::uint32_t(0x00FF00) << 1u;
        QTest::newRow("place far from it") << QPoint(300, 50) << All << std::uint32_t(0xFFFFFF) << 0u;
        QTest::newRow("drawn in the place, not in the image")
            << QPoint(50, 50) << QRect(30, 30, 20, 20) << std::uint32_t(0x00FF00) << 0u;
    }
    void drawingWhereAWindowLeftDropsOnlyAnImageOfThatPlace()
    {
        QFETCH(QPoint, beneath);
        QFETCH(QRect, drawn);
        QFETCH(std::uint32_t, want);
        QFETCH(unsigned, requests);
        if (FirstScreen()->root_depth != 24)
            QSKIP("the colours are written as 24-bit pixels");
        QVERIFY(RunTool("xsetroot", {"-solid", "#FFFFFF"}));
        const std::uint32_t Green = 0x00FF00, Magenta = 0xFF00FF;
        TKeepingWindow Beneath({beneath, QSize(100, 100)});
        Beneath.Fill(Green);
        const QRect Ours(beneath + QPoint(10, 10), QSize(40, 40));
        const xcb_window_t Leaving = Patch(Ours, Magenta);
        // Near the top left of the first place, a few pixels from where ours lies.
        WarpTo(56, 56);
        QCOMPARE(Reading(*Sampler), want);
        QCOMPARE(Reading(*Sampler), want); // at rest: the next image comes with the query
        xcb_unmap_window(Connection(), Leaving);
        Sync();
        Sampler->Vacated(Ours, QRect());
        int X = 0, Y = 0;
        QVERIFY(Sampler->CursorPos(X, Y));
        Beneath.Fill(Green, drawn);
        Sampler->Collect(true); // the drawing is reported
        QTRY_VERIFY(Sampler->Settled(X, Y));
        xcb_connection_t* C = Sampler->Connection().Connection();
        const unsigned Before = xcb_no_operation(C).sequence;
        QCOMPARE(Sampler->ReadPixel(X, Y), want);
        QCOMPARE(xcb_no_operation(C).sequence - Before - 1, requests);
        Destroy(Leaving);
    }

    // A window of ours that moves a few pixels uncovers strips, which the server
    // paints again while it handles the move. Told before the move, and which request
    // moved the window, the sampler counts that painting, and the strips settle at
    // once; the part the window still covers never waits. Not told, it counts only
    // drawing after its own marker, and the strips wait for their deadline, since
    // nothing else draws there.
    void stripsUncoveredByAMoveSettleWithIt_data()
    {
        QTest::addColumn<bool>("told");
        QTest::newRow("told of the move") << true;
        QTest::newRow("not told") << false;
    }
    void stripsUncoveredByAMoveSettleWithIt()
    {
        QFETCH(bool, told);
        // Ours is made and moved over the sampler's connection, as the picker's are.
        xcb_connection_t* C = Sampler->Connection().Connection();
        const QRect Before(100, 100, 40, 40), After = Before.translated(3, 2);
        const xcb_window_t Ours = Patch(Before, FirstScreen()->white_pixel, C);
        Sampler->Collect(true);
        const std::uint32_t Place[] = {std::uint32_t(After.x()), std::uint32_t(After.y())};
        if (told)
            Sampler->BeforeMove();
        const unsigned Move = xcb_configure_window(C, Ours, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, Place).sequence;
        if (told)
            Sampler->WindowMoved(Move);
        QElapsedTimer Waiting;
        Waiting.start();
        Sampler->Vacated(Before, After);
        RoundTrip(*Sampler);
        const bool LeftStrip = Sampler->Settled(Before.left() + 1, Before.center().y());
        const bool TopStrip = Sampler->Settled(Before.center().x(), Before.top());
        if (!told && Waiting.elapsed() >= platform::TVacatedAreas::Patience)
            QSKIP("the strips waited past their deadline: this machine is too busy to tell");
        QCOMPARE(LeftStrip, told);
        QCOMPARE(TopStrip, told);
        QVERIFY(Sampler->Settled(After.center().x(), After.center().y()));
        xcb_destroy_window(C, Ours);
        RoundTrip(*Sampler);
    }

    // The same through the program's own move of a window of ours: MoveNativeWindow
    // tells the sampler before and after, so the strips settle with the move.
    void stripsUncoveredByTheProgramsMoveSettleWithIt()
    {
        delete Sampler;
        Sampler = nullptr;
        platform::TX11Sampler* Native = platform::NativeX11Sampler();
        QVERIFY(Native && Native->News());
        Native->Listen(true);
        auto StopListening = qScopeGuard([&] { Native->Listen(false); });
        xcb_connection_t* C = Native->Connection().Connection();
        const QRect Before(100, 100, 40, 40), After = Before.translated(3, 2);
        const xcb_window_t Ours = Patch(Before, FirstScreen()->white_pixel, C);
        auto DestroyOurs = qScopeGuard([&] {
            xcb_destroy_window(C, Ours);
            RoundTrip(*Native);
        });
        Native->Collect(true);
        QElapsedTimer Waiting;
        Waiting.start();
        QVERIFY(platform::MoveNativeWindow(Ours, After.x(), After.y()));
        Native->Vacated(Before, After);
        RoundTrip(*Native);
        const bool LeftStrip = Native->Settled(Before.left() + 1, Before.center().y());
        const bool TopStrip = Native->Settled(Before.center().x(), Before.top());
        // Past their deadline, strips settle whether the move counted or not.
        if (Waiting.elapsed() >= platform::TVacatedAreas::Patience)
            QSKIP("the strips waited past their deadline: this machine is too busy to tell");
        QVERIFY(LeftStrip);
        QVERIFY(TopStrip);
    }

    // A pointer query asked ahead for a later moment waits in the server until then:
    // the answer shows a move made before that moment and not one made after it, and
    // the later move is news for the next reading. Where the server cannot hold it
    // (no SYNC), nothing is asked ahead, and the reading asks when it comes. One asked
    // for the present goes out at once.
    void aQueryAskedAheadIsAnsweredWhenItIsDue_data()
    {
        QTest::addColumn<unsigned>("ignore");
        QTest::addColumn<int>("ahead"); // ms from now
        QTest::addColumn<QPoint>("want");
        QTest::newRow("held until then") << 0u << 1000 << QPoint(220, 120);
        QTest::newRow("no SYNC: asked when read") << unsigned(platform::TX11Watch::Sync) << 1000 << QPoint(240, 140);
        QTest::newRow("for now: asked at once") << 0u << 0 << QPoint(200, 100);
    }
    void aQueryAskedAheadIsAnsweredWhenItIsDue()
    {
        QFETCH(unsigned, ignore);
        QFETCH(int, ahead);
        QFETCH(QPoint, want);
        delete Sampler;
        Sampler = new platform::TX11Sampler(qGuiApp, ignore);
        Sampler->Listen(true);
        DeviceMoveTo(200, 100);
        Reading(*Sampler);
        Sampler->Collect(true);
        const std::int64_t Start = platform::MonotonicMs();
        Sampler->AskAhead(Start + ahead);
        if (ahead == 0) { // the query has been handled before the move is made
            xcb_connection_t* C = Sampler->Connection().Connection();
            std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
        }
        DeviceMoveTo(220, 120);
        if (ahead > 0 && platform::MonotonicMs() >= Start + ahead - 1)
            QSKIP("the first move came after the moment asked for: this machine is too busy to tell");
        while (platform::MonotonicMs() < Start + ahead + 200)
            QTest::qWait(20);
        DeviceMoveTo(240, 140);
        QVERIFY(Sampler->Collect(true)); // news since the latest reading
        int X = 0, Y = 0;
        QVERIFY(Sampler->CursorPos(X, Y));
        QCOMPARE(QPoint(X, Y), want);
        // What came after the answer is news for the next reading.
        QCOMPARE(Sampler->Collect(true), want != QPoint(240, 140));
    }

    // Drawing after the answer to a query asked ahead, under where that answer puts the
    // pointer and not where the reading before had it, is news for the next reading:
    // the image read with that answer was taken before the drawing.
    void drawingAfterAnAnswerAskedAheadUnderTheNewPointerIsNews()
    {
        if (FirstScreen()->root_depth != 24)
            QSKIP("the colours are written as 24-bit pixels");
        TKeepingWindow Beneath({190, 90, 40, 30});
        Beneath.Fill(0x00FF00);
        DeviceMoveTo(195, 100);
        QCOMPARE(Reading(*Sampler), 0x00FF00u);
        RoundTrip(*Sampler);
        Sampler->Collect(true);
        DeviceMoveTo(206, 100);
        Sampler->AskAhead(platform::MonotonicMs());
        xcb_connection_t* C = Sampler->Connection().Connection();
        std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr)); // answered
        Beneath.Fill(0xFF00FF, QRect(14, 0, 10, 30)); // (204..213, 90..119): not (195, 100)
        QVERIFY(Sampler->Collect(true)); // the move to (206, 100)
        int X = 0, Y = 0;
        QVERIFY(Sampler->CursorPos(X, Y));
        QCOMPARE(QPoint(X, Y), QPoint(206, 100));
        QCOMPARE(Sampler->ReadPixel(X, Y), 0x00FF00u); // the image taken with the answer
        QVERIFY(Sampler->Collect(true));
        QCOMPARE(Reading(*Sampler), 0xFF00FFu);
    }

    // A question dropped is never the answer to a later reading.
    void aQueryDroppedIsNotTaken()
    {
        DeviceMoveTo(200, 100);
        Reading(*Sampler);
        Sampler->AskAhead(platform::MonotonicMs());
        RoundTrip(*Sampler);
        Sampler->DropAhead();
        DeviceMoveTo(230, 130);
        int X = 0, Y = 0;
        QVERIFY(Sampler->CursorPos(X, Y));
        QCOMPARE(QPoint(X, Y), QPoint(230, 130));
    }

    // Presses of pointer buttons, for the keyboard hold; the wheel's are no click,
    // and neither is news for the readings.
    void buttonPressesAreHeard_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("heard");
        QTest::newRow("left") << 1 << true;
        QTest::newRow("right") << 3 << true;
        QTest::newRow("wheel up") << 4 << false;
        QTest::newRow("wheel right") << 7 << false;
        QTest::newRow("back") << 8 << true;
    }
    void buttonPressesAreHeard()
    {
        QFETCH(int, button);
        QFETCH(bool, heard);
        QSignalSpy Presses(Sampler, &platform::TScreenNews::ButtonPressed);
        for (const std::uint8_t Type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
            xcb_test_fake_input(Connection(), Type, std::uint8_t(button), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        Sync();
        RoundTrip(*Sampler);
        QVERIFY(!Sampler->Collect(true));
        QCOMPARE(Presses.count(), heard ? 1 : 0);
    }

    void nothingWhileNotListening()
    {
        Sampler->Listen(false);
        DeviceMoveTo(50, 60);
        const xcb_window_t Under = Patch({0, 0, 100, 100}, FirstScreen()->white_pixel);
        RoundTrip(*Sampler);
        QVERIFY(!Sampler->Collect(true));
        Destroy(Under);
        Sampler->Listen(true);
        RoundTrip(*Sampler); // the server has the subscription before the move
        DeviceMoveTo(70, 60);
        RoundTrip(*Sampler);
        QVERIFY(Sampler->Collect(true));
    }

    // A monitor set or removed with xrandr shows only as a ConfigureNotify of the root.
    void monitorsSetAndRemoved()
    {
        const int W = FirstScreen()->width_in_pixels, H = FirstScreen()->height_in_pixels;
        const QPoint Right(W - 10, 10);
        QCOMPARE(Sampler->ReadPixel(Right.x(), Right.y()), 0x0000FFu);
        QVERIFY(RunTool("xrandr", {"--setmonitor", "Left", QString("%1/100x%2/100+0+0").arg(W / 2).arg(H), "screen"}));
        auto Remove = qScopeGuard([] { RunTool("xrandr", {"--delmonitor", "Left"}); });
        QVERIFY(NewsArrives(*Sampler));
        QCOMPARE(Sampler->ReadPixel(Right.x(), Right.y()), 0xFFFFFFFFu);
        QCOMPARE(Sampler->ReadPixel(10, 10), 0x0000FFu);
        QVERIFY(RunTool("xrandr", {"--delmonitor", "Left"}));
        QVERIFY(NewsArrives(*Sampler));
        QCOMPARE(Sampler->ReadPixel(Right.x(), Right.y()), 0x0000FFu);
    }

    // A copy of the root into shared memory leaves unwritten what lies past the root,
    // whose size changes only with the monitors (not on Xvfb). A change reported
    // before the copy was made sends the reading for an image of its own; without
    // one, the next image is copied again.
    void aLayoutChangeBeforeTheCopyMeansAnImageOfItsOwn()
    {
        WarpTo(100, 100);
        QCOMPARE(Reading(*Sampler), 0x0000FFu);
        QCOMPARE(Reading(*Sampler), 0x0000FFu);
        if (!Sampler->CopiesImages())
            QSKIP("the server offers no pixmaps in shared memory");
        const int W = FirstScreen()->width_in_pixels, H = FirstScreen()->height_in_pixels;
        QVERIFY(RunTool("xrandr", {"--setmonitor", "Left", QString("%1/100x%2/100+0+0").arg(W / 2).arg(H), "screen"}));
        auto Remove = qScopeGuard([] { RunTool("xrandr", {"--delmonitor", "Left"}); });
        QCOMPARE(Reading(*Sampler), 0x0000FFu);
        QVERIFY(!Sampler->CopiesImages());
        QCOMPARE(Reading(*Sampler), 0x0000FFu);
        QVERIFY(Sampler->CopiesImages());
    }

    // A change of the monitors while the sampler was not listening reaches it by no
    // event of its own; when it listens again, it reads them anew.
    void monitorsChangedWhileNotListeningCountOnceItListens()
    {
        const int W = FirstScreen()->width_in_pixels, H = FirstScreen()->height_in_pixels;
        const QPoint Right(W - 10, 10);
        Sampler->Listen(false);
        QCOMPARE(Sampler->ReadPixel(Right.x(), Right.y()), 0x0000FFu);
        QVERIFY(RunTool("xrandr", {"--setmonitor", "Left", QString("%1/100x%2/100+0+0").arg(W / 2).arg(H), "screen"}));
        auto Remove = qScopeGuard([] { RunTool("xrandr", {"--delmonitor", "Left"}); });
        Sampler->Listen(true);
        QCOMPARE(Sampler->ReadPixel(Right.x(), Right.y()), 0xFFFFFFFFu);
        QCOMPARE(Sampler->ReadPixel(10, 10), 0x0000FFu);
    }

    // A 1000 Hz mouse for half a second: the pacer reads about once per interval,
    // and nothing is left waiting afterwards.
    void floodOfMotion()
    {
        delete Sampler;
        Sampler = nullptr;
        platform::TX11Sampler* Native = platform::NativeX11Sampler();
        QVERIFY(Native && Native->News());
        TScreenPacer Pacer;
        int Ticks = 0;
        Pacer.Start(10, [&] { ++Ticks; Reading(*Native); });
        QVERIFY(Pacer.FollowsNews());
        QElapsedTimer Clock;
        Clock.start();
        int Moves = 0;
        while (Clock.elapsed() < 500) {
            DeviceMoveTo(100 + Moves % 200, 100);
            ++Moves;
            QCoreApplication::processEvents();
            QTest::qSleep(1);
        }
        const qint64 Elapsed = Clock.elapsed();
        QVERIFY2(Ticks <= Elapsed / 10 + 2, qPrintable(QString("%1 ticks for %2 moves in %3 ms").arg(Ticks).arg(Moves).arg(Elapsed)));
        QVERIFY(Ticks > 1);
        // The last move gets its reading.
        DeviceMoveTo(333, 222);
        QTRY_COMPARE(([&] { int X = 0, Y = 0; Native->CursorPos(X, Y); return QPoint(X, Y); }()), QPoint(333, 222));
        Pacer.Stop();
        QVERIFY(!Native->Collect(true) || !Native->Collect(true));
    }

    void missingExtensionsMeanPolling_data()
    {
        QTest::addColumn<unsigned>("ignored");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no XInput 2") << unsigned(platform::TX11Watch::XInput) << "XInput 2";
        QTest::newRow("no DAMAGE") << unsigned(platform::TX11Watch::Damage) << "DAMAGE";
        QTest::newRow("no XFIXES regions") << unsigned(platform::TX11Watch::XFixes) << "XFIXES";
    }
    void missingExtensionsMeanPolling()
    {
        QFETCH(unsigned, ignored);
        QFETCH(QString, missing);
        platform::TX11Sampler Lacking(qGuiApp, ignored);
        QCOMPARE(Lacking.News(), nullptr);
        QCOMPARE(QString(Lacking.Watch().Missing()), missing);
        QCOMPARE(Reading(Lacking), 0x0000FFu);
    }
};

QTEST_MAIN(TestSamplerNews)
#include "test_sampler_news.moc"
