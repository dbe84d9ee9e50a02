// The component layer on its own: a small form loaded from a description of its
// own, and the behaviours the windows rely on of each component.
#include "Application.h"
#include "FlatButtons.h"
#include "Form.h"
#include "Label.h"
#include "FormBinding.h"
#include "ScrollBar.h"
#include "Timer.h"

#include <QMessageBox>
#include <QPainter>
#include <QtTest>

// A form with one of each component the tests need, and handlers that record.
class TProbeForm : public TForm {
    Q_OBJECT
public:
    // Built once, as a function-local static, and returned by reference, so every call gets the
    // same description. Each Row names a member with TP_FIELD, sets properties by name and wires
    // one event to a handler of this form. KeyPreview is on, which
    // keyPreviewSeesKeysBeforeTheControl depends on. Ticker starts disabled, which
    // timerTicksOnlyWhileEnabled depends on.
    static const TFormDesc& Description()
    {
        using F = TProbeForm;
        static const TFormDesc Desc{
            "Probe",
            {{"Caption", "probe"}, {"ClientWidth", 200}, {"ClientHeight", 100}, {"KeyPreview", true}},
            FormEvents<F>(On(&TForm::OnKeyDown, &F::FormKeyDown), On(&TForm::OnMouseDown, &F::FormMouseDown)),
            {Row(TP_FIELD(F, Caption1), nullptr, {{"Left", 10}, {"Top", 10}, {"Caption", "ab"}},
                 On(&TLabel::OnClick, &F::Clicked)),
             Row(TP_FIELD(F, Bar), nullptr, {{"Left", 10}, {"Top", 40}, {"Width", 100}, {"Height", 18}, {"Max", 255}},
                 On(&TScrollBar::OnChange, &F::BarChange)),
             Row(TP_FIELD(F, Button), nullptr,
                 {{"Left", 120}, {"Top", 10}, {"Width", 40}, {"Height", 30}, {"ColorShadow", 0x808040}},
                 On(&TFlatSpeedButton::OnClick, &F::Clicked)),
             Row(TP_FIELD(F, Ticker), nullptr, {{"Interval", 5}, {"Enabled", false}}, On(&TTimer::OnTimer, &F::Tick))}};
        return Desc;
    }

    // Null until the form is created. The tests use these pointers only after CreateForm in init,
    // and rely on it having set them from the rows.
    TLabel* Caption1 = nullptr;
    TScrollBar* Bar = nullptr;
    TFlatSpeedButton* Button = nullptr;
    TTimer* Ticker = nullptr;
    // Each handler appends one line, and the tests compare the whole list in order. Caption1 and
    // Button share Clicked, so their entries differ only by objectName.
    QStringList Log;
    Word ReplaceKey = 0xFFFF; // what FormKeyDown leaves in Key; 0xFFFF: unchanged
    bool FailInBarChange = false;

    void FormKeyDown(TObject*, Word& Key, TShiftState)
    {
        // Logged before any replacement, so the entry shows the key the form received.
        Log << QString("key %1").arg(Key);
        if (ReplaceKey != 0xFFFF)
            Key = ReplaceKey;
    }
    // X and Y are in form coordinates. A press at 3,3 on Caption1, which sits at Left 10 and Top
    // 10, logs "form 13,13".
    void FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) { Log << QString("form %1,%2").arg(X).arg(Y); }
    void Clicked(TObject* Sender) { Log << "click " + Sender->objectName(); }
    void Tick(TObject*) { Log << "tick"; }
    // With FailInBarChange set, a change to 5 sets 6 from inside this handler and re-enters it.
    // The inner call throws at 6, so neither call reaches "after" and the log holds just "bar 5",
    // "bar 6".
    void BarChange(TObject*)
    {
        Log << QString("bar %1").arg(Bar->Position());
        if (FailInBarChange && Bar->Position() == 5)
            Bar->SetPosition(6); // nested: fails at 6 and ends the whole chain
        if (FailInBarChange && Bar->Position() == 6)
            throw EPlatformError("装置が見つかりません");
        Log << "after";
    }
};

namespace {

// Counts the Paint events W receives while Change runs and the queue is drained afterwards. The
// first processEvents flushes paints already pending, so they are not counted. The filter returns
// false, so each event still reaches the widget. The filter is removed before the stack-held
// counter goes.
int PaintsOf(QWidget* W, const std::function<void()>& Change)
{
    struct TCounter : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            Paints += E->type() == QEvent::Paint;
            return false;
        }
    } Counter;
    QCoreApplication::processEvents();
    W->installEventFilter(&Counter);
    Change();
    QCoreApplication::processEvents();
    W->removeEventFilter(&Counter);
    return Counter.Paints;
}

// What the widget paints, at Scale device pixels to a logical one.
QImage Rendered(QWidget* W, int Scale = 1)
{
    // Sized in device pixels, with the ratio set so that render draws in logical coordinates
    // scaled up. At Scale 2, the 40 x 30 button gives an 80 x 60 image.
    QImage Image(W->size() * Scale, QImage::Format_RGB32);
    Image.setDevicePixelRatio(Scale);
    W->render(&Image);
    return Image;
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a fresh application and form. It waits for the window to be active so that
    // synthetic key and mouse events reach it.
    void init()
    {
        App = new TApplication;
        App->CreateForm(Probe);
        Probe->show();
        QVERIFY(QTest::qWaitForWindowActive(Probe));
    }
    void cleanup()
    {
        // Probe is not deleted here; the test only forgets it once App is gone.
        delete App;
        Probe = nullptr;
    }

    void systemColours_data();
    void systemColours();
    void sameColourRepaintsNothing();
    void labelClickAndPressesOnTheSurface();
    void disabledLabelTextIsGreyed();
    void flatButtonFaceAndFrame_data();
    void flatButtonFaceAndFrame();
    void keyPreviewSeesKeysBeforeTheControl();
    void timerTicksOnlyWhileEnabled();
    void platformErrorEndsTheChainAndShowsTheMessage();
    void platformErrorGoesWhereTheHookSays();
    void descriptionFaultsAreCaught();

private:
    TApplication* App = nullptr;
    TProbeForm* Probe = nullptr;
};

void TestToolkit::systemColours_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QColor>("shown");
    const QPalette Pal = QGuiApplication::palette();
    // A plain value holds its channels as blue, green and red bytes from the top: 0x1E64C8 gives
    // red 0xC8 = 200, green 0x64 = 100 and blue 0x1E = 30.
    QTest::newRow("plain") << uint(0x1E64C8) << QColor(200, 100, 30);
    QTest::newRow("top byte of a plain value ignored") << uint(0x011E64C8) << QColor(200, 100, 30);
    QTest::newRow("button face") << uint(clBtnFace) << Pal.color(QPalette::Window);
    QTest::newRow("window text") << uint(clWindowText) << Pal.color(QPalette::WindowText);
    QTest::newRow("3-D light") << uint(cl3DLight) << Pal.color(QPalette::Midlight);
    // Values that name no known system colour, and the all-ones value, both fall back to black.
    QTest::newRow("unknown system colour") << uint(0x80000063) << QColor(Qt::black);
    QTest::newRow("failed reading") << uint(0xFFFFFFFF) << QColor(Qt::black);
}

void TestToolkit::systemColours()
{
    QFETCH(uint, colour);
    QFETCH(QColor, shown);
    QCOMPARE(ColorToQColor(colour), shown);
}

// Each control is checked twice. Setting the colour it already has must cause no paint, while a
// different colour must repaint. The 0x654321 value comes out as RGB 0x21, 0x43, 0x65, the byte
// order reversed, sampled at row 1 mid-width.
void TestToolkit::sameColourRepaintsNothing()
{
    for (TControl* C : std::initializer_list<TControl*>{Probe->Caption1, Probe->Button}) {
        C->SetColor(0x123456);
        QCOMPARE(PaintsOf(&C->Widget(), [&] { C->SetColor(0x123456); }), 0);
        QVERIFY(PaintsOf(&C->Widget(), [&] { C->SetColor(0x654321); }) > 0);
        QCOMPARE(Rendered(&C->Widget()).pixelColor(C->Width() / 2, 1), QColor(0x21, 0x43, 0x65));
    }
}

void TestToolkit::labelClickAndPressesOnTheSurface()
{
    QTest::mouseClick(&Probe->Caption1->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    // The right click on the label logs nothing, and only the middle press on the bare surface
    // reaches FormMouseDown.
    QTest::mouseClick(&Probe->Caption1->Widget(), Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseClick(Probe->Surface(), Qt::MiddleButton, {}, QPoint(150, 80));
    QCOMPARE(Probe->Log, (QStringList{"click Caption1", "form 150,80"}));
    Probe->Log.clear();
    Probe->Caption1->SetEnabled(false); // a disabled control lets the press through
    QTest::mousePress(&Probe->Caption1->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(Probe->Log, QStringList{"form 13,13"});
}

void TestToolkit::disabledLabelTextIsGreyed()
{
    // Solid blocks give plenty of ink to measure.
    Probe->Caption1->SetCaption("■■■■");
    // The darkest and the lightest ink (smoothed text has many shades).
    auto InkRange = [&] {
        int Darkest = 255, Lightest = 0;
        const QImage Image = Rendered(&Probe->Caption1->Widget());
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const int Grey = qGray(Image.pixel(X, Y));
                Darkest = std::min(Darkest, Grey);
                Lightest = std::max(Lightest, Grey);
            }
        return std::pair{Darkest, Lightest};
    };
    const int Face = qGray(ColorToQColor(clBtnFace).rgb());
    // The first call renders with the label enabled. The 2 of slack below the shadow grey allows
    // for smoothing at glyph edges.
    QVERIFY(InkRange().first < 40);      // black text
    QCOMPARE(InkRange().second, Face);   // on the face, nothing lighter
    Probe->Caption1->SetEnabled(false);
    const auto [Darkest, Lightest] = InkRange();
    QVERIFY(Darkest >= qGray(ColorToQColor(clBtnShadow).rgb()) - 2); // shadow grey, not black
    QVERIFY(Lightest > Face);                                        // the embossed highlight
}

void TestToolkit::flatButtonFaceAndFrame_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("down");
    QTest::addColumn<uint>("face");
    QTest::addColumn<uint>("topLeft");
    QTest::addColumn<uint>("bottomRight");
    // For each state, the expected face and the colours of the frame's top-left and bottom-right
    // edges. In "up", all four edges share one colour.
    QTest::newRow("up") << false << false << uint(0x00FF00) << uint(0x8396A0) << uint(0x8396A0);
    QTest::newRow("hover") << true << false << uint(0xFFFFFF) << uint(clWhite) << uint(0x808040);
    QTest::newRow("down") << true << true << uint(0xC5D6D9) << uint(0x808040) << uint(clWhite);
}

void TestToolkit::flatButtonFaceAndFrame()
{
    QFETCH(bool, hover);
    QFETCH(bool, down);
    QFETCH(uint, face);
    QFETCH(uint, topLeft);
    QFETCH(uint, bottomRight);
    TFlatSpeedButton* B = Probe->Button;
    B->SetColor(0x00FF00);
    // Hover is set through WA_UnderMouse and the pressed state through setDown, with no real
    // pointer involved.
    B->setAttribute(Qt::WA_UnderMouse, hover);
    B->setDown(down);
    QCOMPARE(B->FaceColor(), TColor(face));
    // The frame is one logical pixel on every side, so as many device pixels as the
    // scale; the corners where the two colours meet take the bottom-right one.
    for (const int Scale : {1, 2}) {
        const QImage Image = Rendered(B, Scale);
        const int W = Image.width(), H = Image.height();
        QCOMPARE(Image.pixelColor(W / 2, H / 2), ColorToQColor(face));
        // D runs over every device-pixel row and column of the frame: rows 0 and 1 at Scale 2.
        for (int D = 0; D < Scale; ++D) {
            QCOMPARE(Image.pixelColor(W / 2, D), ColorToQColor(topLeft));
            QCOMPARE(Image.pixelColor(D, H / 2), ColorToQColor(topLeft));
            QCOMPARE(Image.pixelColor(W / 2, H - 1 - D), ColorToQColor(bottomRight));
            QCOMPARE(Image.pixelColor(W - 1 - D, H / 2), ColorToQColor(bottomRight));
        }
        // One device row further in, at index Scale, the face must show. This proves the frame is
        // exactly one logical pixel wide.
        QCOMPARE(Image.pixelColor(W / 2, Scale), ColorToQColor(face));
        QCOMPARE(Image.pixelColor(Scale, H / 2), ColorToQColor(face));
        QCOMPARE(Image.pixelColor(W / 2, H - 1 - Scale), ColorToQColor(face));
        QCOMPARE(Image.pixelColor(W - 1 - Scale, H / 2), ColorToQColor(face));
        // The top-right and bottom-left corners, where the two frame colours meet.
        QCOMPARE(Image.pixelColor(W - 1, 0), ColorToQColor(bottomRight));
        QCOMPARE(Image.pixelColor(0, H - 1), ColorToQColor(bottomRight));
    }
}

void TestToolkit::keyPreviewSeesKeysBeforeTheControl()
{
    // The bar has focus, so the Right key is aimed at it. The form's handler still logs first;
    // then the bar steps to 1 and its OnChange logs.
    Probe->Bar->setFocus();
    QTest::keyClick(Probe->windowHandle(), Qt::Key_Right);
    QCOMPARE(Probe->Log, (QStringList{"key 39", "bar 1", "after"})); // the form first, then the bar
    Probe->Log.clear();
    Probe->ReplaceKey = 0; // a handler that clears Key keeps it from the control
    QTest::keyClick(Probe->windowHandle(), Qt::Key_Right);
    QCOMPARE(Probe->Log, QStringList{"key 39"});
    // The cleared key never reached the bar, so it stays at the 1 from the first press.
    QCOMPARE(Probe->Bar->Position(), 1);
}

void TestToolkit::timerTicksOnlyWhileEnabled()
{
    // With a 5 ms interval, 30 ms would allow several ticks if the timer were running.
    QTest::qWait(30);
    QVERIFY(!Probe->Log.contains("tick"));
    Probe->Ticker->SetEnabled(true);
    // QTRY_VERIFY polls until at least three ticks or its timeout.
    QTRY_VERIFY(Probe->Log.count("tick") >= 3);
    Probe->Ticker->SetEnabled(false);
    const qsizetype Ticks = Probe->Log.count("tick");
    // Another 30 ms after disabling must add no tick.
    QTest::qWait(30);
    QCOMPARE(Probe->Log.count("tick"), Ticks);
}

void TestToolkit::platformErrorEndsTheChainAndShowsTheMessage()
{
    Probe->FailInBarChange = true;
    QString Shown;
    // The zero-delay timer fires inside the message box's own event loop while SetPosition is
    // still running. It takes the text and closes the box, so the call below can return.
    QTimer::singleShot(0, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(Box);
        Shown = Box->text();
        Box->accept();
    });
    Probe->Bar->SetPosition(5);
    QCOMPARE(Shown, QString("装置が見つかりません"));
    // The nested handler failed before its "after", and so did the outer one.
    QCOMPARE(Probe->Log, (QStringList{"bar 5", "bar 6"}));
    // The nested SetPosition took effect before the throw, so the bar stays at 6.
    QCOMPARE(Probe->Bar->Position(), 6);
}

void TestToolkit::platformErrorGoesWhereTheHookSays()
{
    Probe->FailInBarChange = true;
    QStringList Heard;
    // The lambda captures Heard by reference. The hook is cleared before Heard goes out of scope.
    SetErrorHook([&](const EPlatformError& E) { Heard << E.Message(); });
    Probe->Bar->SetPosition(5);
    QCOMPARE(Heard, QStringList{"装置が見つかりません"}); // once, from the outermost handler
    QCOMPARE(Probe->Log, (QStringList{"bar 5", "bar 6"}));
    // Without a hook the message goes to the log and the program goes on.
    SetErrorHook(nullptr);
    Probe->Log.clear();
    // ignoreMessage also fails the test if this warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, "装置が見つかりません");
    Probe->Bar->SetPosition(5);
    QCOMPARE(Probe->Log, (QStringList{"bar 5", "bar 6"}));
    // Heard still holds one entry, so the cleared hook is no longer called.
    QCOMPARE(Heard.size(), 1);
}

void TestToolkit::descriptionFaultsAreCaught()
{
    struct TBadForm : TForm {
        TLabel* L = nullptr;
        static const TFormDesc& Description()
        {
            // The single row sets a property under the name Colour. CreateForm must reject the
            // description with std::logic_error rather than build the form.
            static const TFormDesc Desc{"Bad", {}, {}, {Row(TP_FIELD(TBadForm, L), nullptr, {{"Colour", 1}})}};
            return Desc;
        }
    };
    TBadForm* Bad = nullptr;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, App->CreateForm(Bad));
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
