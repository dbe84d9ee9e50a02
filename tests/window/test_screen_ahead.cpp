// What the screen shows of a widget drawn ahead of Qt, against what Qt itself counts
// as visible: widgets over it and under it, hidden ones, parents that cut it, its
// own children, a part of it, the window's edge, and the widgets over it that Qt
// paints otherwise than their rectangles say, where nothing may be drawn ahead.
#include "ScreenAhead.h"

#include <QGraphicsOpacityEffect>
#include <QMap>
#include <QtTest>

namespace {

// "Name Parent x,y,w,h Flags", one widget each, in the order they are made (later
// ones lie over earlier ones). Parent "-" is the window. Flags: o paints all of
// itself, h hidden, m cut to a mask, e drawn through an effect.
void Build(QWidget& Window, const QString& Layout, QMap<QString, QWidget*>& Widgets)
{
    for (const QString& Line : Layout.split(';', Qt::SkipEmptyParts)) {
        const QStringList F = Line.simplified().split(' ');
        QWidget* Parent = F[1] == QLatin1String("-") ? &Window : Widgets.value(F[1]);
        QVERIFY2(Parent, qPrintable(Line));
        const QStringList N = F[2].split(',');
        auto* W = new QWidget(Parent);
        W->setGeometry(N[0].toInt(), N[1].toInt(), N[2].toInt(), N[3].toInt());
        const QString Flags = F.value(3);
        W->setAttribute(Qt::WA_OpaquePaintEvent, Flags.contains('o'));
        if (Flags.contains('m'))
            W->setMask(QRegion(0, 0, 4, 4));
        if (Flags.contains('e'))
            W->setGraphicsEffect(new QGraphicsOpacityEffect(W));
        W->setVisible(!Flags.contains('h'));
        Widgets.insert(F[0], W);
    }
}

QRegion RegionOf(const ScreenAhead::TRects& Rects)
{
    QRegion Out;
    for (const QRect& R : Rects)
        Out += R;
    return Out;
}

qint64 AreaOf(const ScreenAhead::TRects& Rects)
{
    qint64 Sum = 0;
    for (const QRect& R : Rects)
        Sum += qint64(R.width()) * R.height();
    return Sum;
}

// Qt's answer: W's visible region within Part, in its window's device pixels; none
// where an edge falls between device pixels.
QRegion QtAnswer(const QWidget& W, const QRect& Part)
{
    const qreal Scale = W.window()->devicePixelRatioF();
    const QPoint Offset = W.mapTo(W.window(), QPoint());
    QRegion Out;
    for (const QRect& R : W.visibleRegion() & Part) {
        const QRectF Exact(QPointF(R.topLeft() + Offset) * Scale, QSizeF(R.size()) * Scale);
        if (QRectF(Exact.toRect()) != Exact)
            return {};
        Out += Exact.toRect();
    }
    return Out;
}

} // namespace

class TestScreenAhead : public QObject {
    Q_OBJECT
private slots:
    void asQtCountsIt_data()
    {
        QTest::addColumn<QString>("layout"); // the widget asked about is W
        QTest::addColumn<QRect>("part");     // of W; empty: all of it
        QTest::addColumn<bool>("drawable");  // false: nothing may be drawn ahead
        QTest::newRow("alone") << "W - 20,20,60,40 o" << QRect() << true;
        QTest::newRow("a widget over its middle") << "W - 20,20,60,40 o; S - 40,30,10,10 o" << QRect() << true;
        QTest::newRow("a widget over its corner") << "W - 20,20,60,40 o; S - 70,50,30,30 o" << QRect() << true;
        QTest::newRow("a widget beneath it") << "S - 40,30,10,10 o; W - 20,20,60,40 o" << QRect() << true;
        QTest::newRow("a hidden widget over it") << "W - 20,20,60,40 o; S - 40,30,10,10 oh" << QRect() << true;
        QTest::newRow("two over it that overlap")
            << "W - 20,20,80,60 o; S - 30,30,30,30 o; T - 50,40,30,30 o" << QRect() << true;
        QTest::newRow("cut to its parent") << "P - 10,10,50,50 o; W P 30,30,60,40 o" << QRect() << true;
        QTest::newRow("a widget over its parent")
            << "P - 10,10,100,100 o; W P 10,10,60,40 o; S - 30,30,20,60 o" << QRect() << true;
        QTest::newRow("a child of a widget over its parent")
            << "P - 10,10,100,100 o; W P 10,10,60,40 o; S - 0,0,60,60 o; C S 25,25,10,10 o" << QRect() << true;
        QTest::newRow("its own child") << "W - 20,20,60,40 o; C W 5,5,10,10 o" << QRect() << true;
        QTest::newRow("a part, with a widget over it")
            << "W - 20,20,60,40 o; S - 40,30,10,10 o" << QRect(10, 5, 30, 20) << true;
        QTest::newRow("past the window's edge") << "W - 180,130,60,40 o" << QRect() << true;
        QTest::newRow("on odd pixels") << "W - 21,23,61,41 o; S - 41,33,11,9 o" << QRect() << true;
        QTest::newRow("one that lets it show through, elsewhere")
            << "W - 20,20,60,40 o; S - 150,100,10,10" << QRect() << true;
        QTest::newRow("one that lets it show through") << "W - 20,20,60,40 o; S - 40,30,10,10" << QRect() << false;
        QTest::newRow("a child that lets it show through") << "W - 20,20,60,40 o; C W 5,5,10,10" << QRect() << false;
        QTest::newRow("one cut to a mask") << "W - 20,20,60,40 o; S - 40,30,10,10 om" << QRect() << false;
        QTest::newRow("one drawn through an effect") << "W - 20,20,60,40 o; S - 40,30,10,10 oe" << QRect() << false;
        QTest::newRow("one drawn through an effect, elsewhere")
            << "W - 20,20,60,40 o; S - 150,100,10,10 oe" << QRect() << false;
        QTest::newRow("a parent drawn through an effect")
            << "P - 10,10,100,100 oe; W P 10,10,60,40 o" << QRect() << false;
    }
    void asQtCountsIt()
    {
        QFETCH(QString, layout);
        QFETCH(QRect, part);
        QFETCH(bool, drawable);
        QWidget Window;
        Window.resize(200, 150);
        QMap<QString, QWidget*> Widgets;
        Build(Window, layout, Widgets);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        const QWidget& W = *Widgets.value(QStringLiteral("W"));
        const QRect Part = part.isEmpty() ? W.rect() : part;
        const ScreenAhead::TRects Shown = ScreenAhead::ShownOnScreen(W, Part);
        if (!drawable) {
            QVERIFY(Shown.isEmpty());
            return;
        }
        QCOMPARE(RegionOf(Shown), QtAnswer(W, Part));
        // Apart: each pixel is filled once.
        qint64 Area = 0;
        for (const QRect& R : RegionOf(Shown))
            Area += qint64(R.width()) * R.height();
        QCOMPARE(AreaOf(Shown), Area);
    }

    // The window itself, and a widget in a native window of its own, are never
    // drawn ahead.
    void notTheWindowNorANativeChild()
    {
        QWidget Window;
        Window.resize(200, 150);
        auto* Native = new QWidget(&Window);
        Native->setGeometry(10, 10, 100, 100);
        Native->setAttribute(Qt::WA_OpaquePaintEvent);
        auto* Inside = new QWidget(Native);
        Inside->setGeometry(10, 10, 20, 20);
        Inside->setAttribute(Qt::WA_OpaquePaintEvent);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
        QVERIFY(!ScreenAhead::ShownOnScreen(*Inside, Inside->rect()).isEmpty());
        Native->winId();
        QVERIFY(ScreenAhead::ShownOnScreen(*Inside, Inside->rect()).isEmpty());
        QVERIFY(ScreenAhead::ShownOnScreen(Window, Window.rect()).isEmpty());
    }
};

QTEST_MAIN(TestScreenAhead)
#include "test_screen_ahead.moc"
