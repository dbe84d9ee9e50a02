// The main window drawn at the scale given by QT_SCALE_FACTOR (the test runs once per
// scale, offscreen and on Xvfb). Every painted component must land on whole device pixels: a fill covers
// exactly the device pixels whose centres lie inside it, in its own colour and no
// blend, frames included; bold captions stay bold. The frames of every component of
// both forms and of the menus are also checked at each of the four scales in every run,
// against the component's own drawing at scale 1.
#include "FlatButtons.h"
#include "Label.h"
#include "PageControl.h"
#include "Menus.h"
#include "PickerFixture.h"
#include "Shape.h"
#include "SolidLines.h"

#include <QMenuBar>
#include <QtTest>
#include <cmath>

namespace {

// The device pixels a logical rectangle of the window covers at scale S: those whose
// centres lie inside it, an edge on a pixel's centre taking the pixel after it.
QRect DevicePixels(const QRect& Logical, qreal S)
{
    auto First = [S](int L) { return int(std::floor(L * S + 0.5)); };
    const int Left = First(Logical.left()), Top = First(Logical.top());
    return QRect(Left, Top, First(Logical.left() + Logical.width()) - Left,
                 First(Logical.top() + Logical.height()) - Top);
}

QRect InWindow(const QWidget& W) { return QRect(W.mapTo(W.window(), QPoint(0, 0)), W.size()); }

// The first pixel of Area that is not Expected, or an empty string when all are.
QString Mismatch(const QImage& Shot, const QRect& Area, QRgb Expected)
{
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if ((Shot.pixel(X, Y) & 0xFFFFFF) != (Expected & 0xFFFFFF))
                return QString("(%1,%2) is %3, not %4")
                    .arg(X).arg(Y).arg(Shot.pixel(X, Y) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(Expected & 0xFFFFFF, 6, 16, QChar('0'));
    return {};
}

// The four sides of the ring between the device pixels of two nested rectangles.
QList<QRect> Ring(const QRect& Outer, const QRect& Inner)
{
    return {{Outer.left(), Outer.top(), Outer.width(), Inner.top() - Outer.top()},
            {Outer.left(), Inner.bottom() + 1, Outer.width(), Outer.bottom() - Inner.bottom()},
            {Outer.left(), Inner.top(), Inner.left() - Outer.left(), Inner.height()},
            {Inner.right() + 1, Inner.top(), Outer.right() - Inner.right(), Inner.height()}};
}

// A frame one logical pixel wide in Frame, and the face in Face for the logical pixel
// inside it (what the face holds further in is the button's own business): every
// side of both rings whole device pixels of exactly that colour.
void CheckFramed(const QImage& Shot, const QRect& Logical, qreal S, QRgb Frame, QRgb Face)
{
    const QRect Outer = DevicePixels(Logical, S);
    const QRect Inner = DevicePixels(Logical.adjusted(1, 1, -1, -1), S);
    const QRect Core = DevicePixels(Logical.adjusted(2, 2, -2, -2), S);
    QVERIFY(Core.isValid());
    for (const auto& [Band, Colour, What] : {std::tuple(Ring(Outer, Inner), Frame, "frame"),
                                             std::tuple(Ring(Inner, Core), Face, "face")})
        for (const QRect& Side : Band) {
            QVERIFY2(Side.width() >= 1 && Side.height() >= 1, "a side has no whole pixel");
            const QString Bad = Mismatch(Shot, Side, Colour);
            QVERIFY2(Bad.isEmpty(), qPrintable(QString(What) + ": " + Bad));
        }
}

// The pixels of a label drawn in anything but its background.
int Ink(TLabel& Label)
{
    const QImage Shot = Label.grab().toImage();
    const QRgb Background = ColorToQColor(Label.Color()).rgb();
    int N = 0;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            N += Shot.pixel(X, Y) != Background;
    return N;
}

// A window as the screen shows it at scale S: grabbed when S is the screen's own,
// otherwise drawn into an image of that device pixel ratio, as the backing store is.
QImage Drawn(QWidget& Window, qreal S)
{
    if (qFuzzyCompare(S, Window.devicePixelRatioF()))
        return Window.grab().toImage();
    QImage Shot(QSize(int(std::ceil(Window.width() * S)), int(std::ceil(Window.height() * S))),
                QImage::Format_ARGB32_Premultiplied);
    Shot.setDevicePixelRatio(S);
    Shot.fill(Qt::transparent);
    Window.render(&Shot);
    return Shot;
}

// A component of either form or a menu of the main form: the window that shows it, and
// its place there. Menus are popped up first; a page of the page control is brought to
// the front when the component lies on it.
struct TPlaced {
    QWidget* Window = nullptr;
    QRect Area;
};

TPlaced Place(const QString& Name)
{
    if (Name == "About")
        return {About, About->rect()};
    if (Name.startsWith("About."))
        return {About, InWindow(*About->findChild<QWidget*>(Name.mid(6)))};
    if (Name == "FrmMain")
        return {FrmMain, FrmMain->rect()};
    if (auto* Item = FrmMain->findChild<TMenuItem*>(Name)) {
        QMenu* Menu = Item->Action()->menu();
        Menu->popup(FrmMain->mapToGlobal(QPoint(0, 0)));
        if (!QTest::qWaitForWindowExposed(Menu))
            return {};
        return {Menu, Menu->rect()};
    }
    if (Name == "MainMenu1") {
        QWidget* Bar = FrmMain->MenuBar();
        return {FrmMain, QRect(Bar->mapTo(FrmMain, QPoint(0, 0)), Bar->size())};
    }
    QWidget* Control = FrmMain->findChild<QWidget*>(Name);
    if (!Control)
        return {};
    for (QWidget* W = Control; W; W = W->parentWidget())
        if (auto* Page = qobject_cast<TTabSheet*>(W))
            FrmMain->PageControl1->setCurrentWidget(Page);
    return {FrmMain, InWindow(*Control)};
}

} // namespace

class TestScaledDrawing : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Fixture = new TPickerFixture;
        QCursor::setPos(0, 0); // away from the window: no button is hovered
        FrmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FrmMain));
        Scale = FrmMain->devicePixelRatioF();
        QCOMPARE(Scale, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    }
    void cleanup()
    {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(W))
                W->hide();
        delete Fixture;
    }

    void ruleFillsWholePixels();
    void buttonFramesAreWholePixels_data();
    void buttonFramesAreWholePixels();
    void swatchesFillWholePixels();
    void boldCaptionsStayBold_data();
    void boldCaptionsStayBold();
    void framesAreWholePixels_data();
    void framesAreWholePixels();

private:
    QImage Window() const { return FrmMain->grab().toImage(); }
    TPickerFixture* Fixture = nullptr;
    qreal Scale = 1;
};

void TestScaledDrawing::ruleFillsWholePixels()
{
    const QImage Shot = Window();
    const QRect Rule = DevicePixels(InWindow(*FrmMain->Shape1), Scale);
    QVERIFY(std::abs(Rule.width() - 198 * Scale) < 1 && std::abs(Rule.height() - Scale) < 1);
    const QString Bad = Mismatch(Shot, Rule, 0x808080);
    QVERIFY2(Bad.isEmpty(), qPrintable(Bad));
    // Nothing grey spills over its edges.
    for (const QRect& Edge : {Rule.translated(0, Rule.height()).adjusted(0, 0, 0, 1 - Rule.height()),
                              Rule.translated(0, -1).adjusted(0, 0, 0, 1 - Rule.height())})
        for (int X = Edge.left(); X <= Edge.right(); ++X)
            QVERIFY((Shot.pixel(X, Edge.top()) & 0xFFFFFF) != 0x808080);
}

void TestScaledDrawing::buttonFramesAreWholePixels_data()
{
    QTest::addColumn<QString>("button");
    for (const char* Name : {"fbtHTML", "fbtWebSafe", "ftbSpoit"})
        QTest::newRow(Name) << Name;
}

void TestScaledDrawing::buttonFramesAreWholePixels()
{
    QFETCH(QString, button);
    auto* Button = FrmMain->findChild<TFlatButtonBase*>(button);
    QVERIFY(Button);
    Button->setText(QString()); // the caption is not the frame's business
    CheckFramed(Window(), InWindow(*Button), Scale, ColorToQColor(Button->ColorBorder()).rgb(),
                ColorToQColor(Button->FaceColor()).rgb());
}

void TestScaledDrawing::swatchesFillWholePixels()
{
    const QImage Shot = Window();
    for (TLabel* Swatch : {FrmMain->Label1, FrmMain->lblSWebSafe}) {
        const QRect Area = DevicePixels(InWindow(*Swatch), Scale);
        const QString Bad = Mismatch(Shot, Area, ColorToQColor(Swatch->Color()).rgb());
        QVERIFY2(Bad.isEmpty(), qPrintable(Swatch->Name + ": " + Bad));
    }
}

void TestScaledDrawing::boldCaptionsStayBold_data()
{
    QTest::addColumn<QString>("label");
    for (const char* Name : {"lblHtmlCode", "lblWebSafe", "Label2", "Label3", "Label4"})
        QTest::newRow(Name) << Name;
}

void TestScaledDrawing::boldCaptionsStayBold()
{
    QFETCH(QString, label);
    auto* Label = FrmMain->findChild<TLabel*>(label);
    QVERIFY(Label && Label->font().bold());
    FrmMain->PageControl1->setCurrentIndex(0);
    const int Bold = Ink(*Label);
    QFont Regular = Label->font();
    Regular.setBold(false);
    Label->setFont(Regular);
    const int Plain = Ink(*Label);
    QVERIFY2(Plain > 0, "the caption draws nothing");
    // A bold stroke is about a device pixel wider: a tenth more ink at the least.
    QVERIFY2(Bold * 10 > Plain * 11, qPrintable(QString("bold %1, regular %2").arg(Bold).arg(Plain)));
}

// Every component of both forms at each scale a desktop commonly uses, whatever the
// screen's own scale is: the straight lines of its drawing at scale 1 must come out
// as whole device pixels of their own colour.
void TestScaledDrawing::framesAreWholePixels_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<qreal>("scale");
    // Framed: its lines are found, and each runs as thick as the others its way. A picture's
    // lines are the picture's own business, so elsewhere only the whole pixels count.
    QTest::addColumn<bool>("framed");
    const QList<std::pair<const char*, bool>> Components{
        {"Label1", false},     {"lblHtmlCode", false}, {"Label5", false},
        {"Shape1", true},    {"fbtHTML", true},     {"fbtWebSafe", true},   {"ftbSpoit", true},
        {"lblSpoitMsg", false}, {"PageControl1", true}, {"TabSheet1", false}, {"Label2", false},
        {"sclRed", true},    {"sclGreen", true},    {"sclBlue", true},      {"spnR", true},
        {"spnG", true},      {"spnB", true},        {"TabSheet2", false},   {"Image1", false},
        {"MainMenu1", false}, {"File1", true},      {"Copy1", true},        {"Help1", true},
        {"About", false},    {"About.Image1", false}};
    for (const auto& [Name, Framed] : Components)
        for (const qreal Scale : {1.0, 1.25, 1.5, 2.0})
            QTest::addRow("%s@%g", Name, Scale) << QString(Name) << Scale << Framed;
}

void TestScaledDrawing::framesAreWholePixels()
{
    QFETCH(QString, component);
    QFETCH(qreal, scale);
    QFETCH(bool, framed);
    const TPlaced Placed = Place(component);
    QVERIFY(Placed.Window);
    // Qt renders a popup at a ratio other than its screen's by way of a blurred copy,
    // so a menu's drawing at scale 1 is known only where the screen's scale is 1.
    if (qobject_cast<QMenu*>(Placed.Window) && Placed.Window->devicePixelRatioF() != 1)
        QSKIP("a popup's drawing at scale 1 is checked where the screen's scale is 1");
    const QList<TSolidLine> Lines = SolidLines::Find(Drawn(*Placed.Window, 1), Placed.Area);
    QVERIFY2(!framed || !Lines.isEmpty(), "no frame line found at scale 1");
    const QImage Shot = Drawn(*Placed.Window, scale);
    QStringList Faults;
    int Thickness[2] = {0, 0}; // device pixels of a logical one, horizontal and vertical lines
    for (const TSolidLine& Line : Lines) {
        const SolidLines::TScaledLine Scaled = SolidLines::Measure(Shot, scale, Line);
        const QString What = QString("%1 line %2 from %3 to %4")
                                 .arg(Line.Vertical ? "vertical" : "horizontal")
                                 .arg(Line.Across).arg(Line.From).arg(Line.To);
        if (!Scaled.Fault.isEmpty()) {
            Faults << What + ": " + Scaled.Fault;
            continue;
        }
        if (!framed)
            continue;
        if (Scaled.Thick % Line.Thick) {
            Faults << What + QString(": %1 device pixels").arg(Scaled.Thick);
            continue;
        }
        int& Per = Thickness[Line.Vertical];
        if (!Per)
            Per = Scaled.Thick / Line.Thick;
        if (Per != Scaled.Thick / Line.Thick || Per < std::floor(scale) || Per > std::ceil(scale))
            Faults << What + QString(": %1 device pixels, where other lines have %2 for each pixel")
                                 .arg(Scaled.Thick).arg(Per);
    }
    QVERIFY2(Faults.isEmpty(), qPrintable(QString("%1 of %2 lines:\n  ").arg(Faults.size()).arg(Lines.size()) +
                                          Faults.join("\n  ")));
}

QTEST_MAIN(TestScaledDrawing)
#include "test_scaled_drawing.moc"
