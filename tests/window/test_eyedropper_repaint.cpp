// The eyedropper's button and caption label as the screen shows them after ticks,
// which repaint only what a new colour changes, against the same window drawn the
// plain way: the whole form painted from the bottom up (the form beneath the button,
// the button beneath the label) into a fresh image. Every pixel must agree, for
// colours from black to white, the primaries, greys and the failed reading, at the
// scale given by QT_SCALE_FACTOR (the test runs once per scale, offscreen and on Xvfb).
#include "FakeScreen.h"
#include "FlatButtons.h"
#include "Label.h"
#include "PickerFixture.h"
#include "Timer.h"

#include <QBackingStore>
#include <QScreen>
#include <QtTest>

#include <cmath>

namespace {

// The window's pixels as they are shown, in device pixels: the server's copy of the
// window on X, the backing store's image offscreen (where a grab is scaled down).
QImage Shown()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const auto* Store = dynamic_cast<const QImage*>(FrmMain->backingStore()->paintDevice());
        return Store ? Store->convertToFormat(QImage::Format_RGB32) : QImage();
    }
    return FrmMain->screen()->grabWindow(FrmMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window drawn from scratch with nothing left out beneath the button and label.
QImage DrawnPlainly()
{
    QWidget* const Opaque[] = {FrmMain->ftbSpoit, &FrmMain->lblSpoitMsg->Widget()};
    for (QWidget* W : Opaque)
        W->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const qreal Scale = FrmMain->devicePixelRatioF();
    QImage Image(FrmMain->size() * Scale, QImage::Format_RGB32);
    Image.setDevicePixelRatio(Scale);
    Image.fill(Qt::magenta); // a pixel nobody paints shows
    FrmMain->render(&Image);
    for (QWidget* W : Opaque)
        W->setAttribute(Qt::WA_OpaquePaintEvent, true);
    return Image;
}

// The button and a margin of two logical pixels round it, in device pixels.
QRect AroundTheButton()
{
    const QWidget* B = FrmMain->ftbSpoit;
    const QRect Logical = QRect(B->mapTo(FrmMain, QPoint(0, 0)), B->size()).adjusted(-2, -2, 2, 2);
    const qreal S = FrmMain->devicePixelRatioF();
    return QRectF(Logical.topLeft() * S, Logical.size() * S).toAlignedRect();
}

QString FirstDifference(const QImage& Got, const QImage& Want, const QRect& Area)
{
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if ((Got.pixel(X, Y) & 0xFFFFFF) != (Want.pixel(X, Y) & 0xFFFFFF))
                return QString("device pixel (%1,%2) is %3, drawn plainly %4")
                    .arg(X).arg(Y)
                    .arg(Got.pixel(X, Y) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(Want.pixel(X, Y) & 0xFFFFFF, 6, 16, QChar('0'));
    return {};
}

// What the screen shows round the button against the plain drawing: empty when they
// agree, else the first pixel that differs.
QString AgainstAPlainDrawing()
{
    const QImage Got = Shown();
    const QImage Want = DrawnPlainly();
    if (Got.size() != Want.size())
        return QString("shown %1 x %2, drawn plainly %3 x %4")
            .arg(Got.width()).arg(Got.height()).arg(Want.width()).arg(Want.height());
    return FirstDifference(Got, Want, AroundTheButton());
}

} // namespace

class TestEyedropperRepaint : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen = new TFakeScreen;
        Fixture = new TPickerFixture;
        FrmMain->move(0, 0); // all of it on the screen, which a grab on X needs
        QCursor::setPos(FrmMain->frameGeometry().bottomRight() + QPoint(40, 40)); // not on the button
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FrmMain));
        QCOMPARE(FrmMain->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
        // What the server is asked to draw must never be refused.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("XCB error")));
        FrmMain->ftbSpoit->click(); // the mode on: the three-line caption over the button
    }
    void cleanup()
    {
        delete Fixture;
        delete Screen;
    }

    void ticksShowWhatAPlainDrawingShows_data();
    void ticksShowWhatAPlainDrawingShows();
    void coloursSeenAgainShowWhatAPlainDrawingShows();
    void coloursSeenAgainAreDrawnByTheServer();
    void anExposeAfterTheServerDrewShowsWhatAPlainDrawingShows();
    void aMoveAfterTheServerDrewShowsWhatAPlainDrawingShows();
    void moreColoursThanAreKeptShowWhatAPlainDrawingShows();
    void switchingOffShowsWhatAPlainDrawingShows();

private:
    void Tick(TColor C)
    {
        Screen->Pixel = C;
        QTRY_COMPARE(FrmMain->lblSpoitMsg->Color(), C);
        QCOMPARE(FrmMain->ftbSpoit->Color(), C);
    }
    // Colours that come back until the server draws the latest, and on the screen.
    void ServerDrawsTheLatestColour()
    {
        const TColor A = 0x3C14DC, B = 0x80FFFF;
        for (const TColor Colour : {A, B, A, B, A})
            Tick(Colour);
        Shown();
    }
    TFakeScreen* Screen = nullptr;
    TPickerFixture* Fixture = nullptr;
};

void TestEyedropperRepaint::ticksShowWhatAPlainDrawingShows_data()
{
    QTest::addColumn<TColor>("before");
    QTest::addColumn<TColor>("colour");
    // TColor is $00BBGGRR.
    QTest::newRow("black after white") << TColor(0xFFFFFF) << TColor(0x000000);
    QTest::newRow("white after black") << TColor(0x000000) << TColor(0xFFFFFF);
    QTest::newRow("dark") << TColor(0xE0E0E0) << TColor(0x201008);
    QTest::newRow("light") << TColor(0x101010) << TColor(0xE8F4FC);
    QTest::newRow("mid grey") << TColor(0x000000) << TColor(0x808080);
    QTest::newRow("dark grey") << TColor(0xC0C0C0) << TColor(0x404040);
    QTest::newRow("light grey") << TColor(0x404040) << TColor(0xC0C0C0);
    QTest::newRow("red") << TColor(0x00FF00) << TColor(0x0000FF);
    QTest::newRow("green") << TColor(0xFF0000) << TColor(0x00FF00);
    QTest::newRow("blue") << TColor(0x0000FF) << TColor(0xFF0000);
    QTest::newRow("yellow") << TColor(0xFF0000) << TColor(0x00FFFF);
    QTest::newRow("the button's own colours") << TColor(0x808040) << TColor(0xA09683);
    QTest::newRow("failed reading") << TColor(0x123456) << TColor(0xFFFFFFFF);
    QTest::newRow("clBtnFace") << TColor(0x000000) << TColor(clBtnFace);
    QTest::newRow("one step apart") << TColor(0x7F7F7F) << TColor(0x808080);
}

void TestEyedropperRepaint::ticksShowWhatAPlainDrawingShows()
{
    QFETCH(TColor, before);
    QFETCH(TColor, colour);
    Tick(before);
    Shown(); // the earlier colour is on the screen
    Tick(colour);
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
}

// A colour the label has shown lately is copied back from what was drawn then: the
// same pixels, also after the mode has been off (another caption at another place)
// and on again, and when the label's text colour has changed in between.
void TestEyedropperRepaint::coloursSeenAgainShowWhatAPlainDrawingShows()
{
    const TColor A = 0x3C14DC, B = 0x80FFFF, C = 0x000000;
    const auto Check = [](const char* Step) {
        const QString Bad = AgainstAPlainDrawing();
        QVERIFY2(Bad.isEmpty(), qPrintable(QString(Step) + ": " + Bad));
    };
    for (const TColor Colour : {A, B, C, A, B, A, C})
        Tick(Colour);
    Check("after A B C A B A C");
    Tick(B);
    Check("B again");
    FrmMain->ftbSpoit->click();
    FrmMain->ftbSpoit->click();
    Tick(A);
    Check("A after off and on");
    Tick(C);
    Tick(A);
    Check("A again after off and on");
    FrmMain->lblSpoitMsg->SetFontColor(0x0000FF);
    Tick(C);
    Check("C in another text colour");
    FrmMain->lblSpoitMsg->SetFontColor(clWindowText);
    Tick(A);
    Check("A in the text colour it was first drawn in");
}

// On X, a colour the label has been copied back in once is then copied by the server,
// and the button's face is filled by it: neither widget is painted by Qt, and the
// window shows what a plain drawing shows. At scale 1 and 2 every place is whole
// device pixels, so it always happens there.
void TestEyedropperRepaint::coloursSeenAgainAreDrawnByTheServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the server draws on X only");
    const TColor A = 0x3C14DC, B = 0x80FFFF;
    for (const TColor Colour : {A, B, A, B})
        Tick(Colour);
    Shown();
    struct TPaints : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            Count += E->type() == QEvent::Paint;
            return false;
        }
    } Paints;
    FrmMain->ftbSpoit->installEventFilter(&Paints);
    FrmMain->lblSpoitMsg->Widget().installEventFilter(&Paints);
    Tick(A);
    Shown();
    // The plain drawing below paints them again, into an image of its own.
    FrmMain->ftbSpoit->removeEventFilter(&Paints);
    FrmMain->lblSpoitMsg->Widget().removeEventFilter(&Paints);
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
    const qreal Scale = FrmMain->devicePixelRatioF();
    if (Scale == std::round(Scale))
        QCOMPARE(Paints.Count, 0);
    // Off: the label moves back to its place of rest, which Qt may do by copying
    // its old pixels in the backing store.
    FrmMain->ftbSpoit->click();
    const QString AfterOff = AgainstAPlainDrawing();
    QVERIFY2(AfterOff.isEmpty(), qPrintable("off: " + AfterOff));
}

// Qt answers an expose from its backing store, which the server's drawing has left
// behind: a window that covered the button and goes away must uncover the colour
// shown, not an older one.
void TestEyedropperRepaint::anExposeAfterTheServerDrewShowsWhatAPlainDrawingShows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the server draws on X only");
    ServerDrawsTheLatestColour();
    QWidget Cover(nullptr, Qt::ToolTip | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    Cover.setAttribute(Qt::WA_ShowWithoutActivating);
    Cover.setStyleSheet("background: #00ff00");
    Cover.setGeometry(QRect(FrmMain->ftbSpoit->mapToGlobal(QPoint(0, 0)), FrmMain->ftbSpoit->size()));
    Cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Cover));
    Shown();
    Cover.hide();
    QTRY_VERIFY_WITH_TIMEOUT(AgainstAPlainDrawing().isEmpty(), 2000);
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
}

// Qt moves an opaque widget by copying its pixels in the backing store, which the
// server's drawing has left behind.
void TestEyedropperRepaint::aMoveAfterTheServerDrewShowsWhatAPlainDrawingShows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the server draws on X only");
    ServerDrawsTheLatestColour();
    FrmMain->Timer1->SetEnabled(false); // nothing repaints the label but the move
    TLabel* Label = FrmMain->lblSpoitMsg;
    Label->SetLeft(Label->Left() + 2);
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
}

// More colours than the label keeps pictures of, each seen twice, and then the
// first ones again, whose pictures (and the server's copies) were let go.
void TestEyedropperRepaint::moreColoursThanAreKeptShowWhatAPlainDrawingShows()
{
    QList<TColor> Colours;
    for (int I = 0; I < 20; ++I)
        Colours << TColor(0x102030 + 0x0B0907 * I);
    for (int Round = 0; Round < 2; ++Round)
        for (const TColor C : Colours)
            Tick(C);
    Tick(Colours[0]);
    Tick(Colours[1]);
    Tick(Colours[0]);
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
}

// Off again: the label goes back to one line at its place of rest, and the face and
// the uncovered part of the label's old place are repainted in the button's face.
void TestEyedropperRepaint::switchingOffShowsWhatAPlainDrawingShows()
{
    Tick(0x3C14DC);
    Shown();
    FrmMain->ftbSpoit->click();
    const QString Bad = AgainstAPlainDrawing();
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
}

QTEST_MAIN(TestEyedropperRepaint)
#include "test_eyedropper_repaint.moc"
