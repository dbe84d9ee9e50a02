// Enlarging a drawing made at scale 1 onto device pixels: lines stay Whole device
// pixels, flat rows take up the rest near where an even enlargement puts them, and
// every device pixel copies one pixel of the drawing.
#include "LineStretch.h"

#include <QtTest>

class TestLineStretch : public QObject {
    Q_OBJECT
private slots:
    // Rows as "#" (an edge after it) or "." (none); the spans each row gets.
    void spans_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("spans");
        QTest::newRow("frame around a flat face, 1.5") << "#...#." << 9 << 1 << "1 1 3 2 1 1";
        QTest::newRow("scale 2: every row doubled") << "#..#" << 8 << 2 << "2 2 2 2";
        QTest::newRow("no flat row: all share") << "#####" << 7 << 1 << "1 2 1 2 1";
        QTest::newRow("smaller than whole rows: a flat row gives way") << "#.##" << 3 << 1 << "1 1 0 1";
        QTest::newRow("scale 1: nothing moves") << "#.#." << 4 << 1 << "1 1 1 1";
    }
    void spans()
    {
        QFETCH(QString, rows);
        QFETCH(int, target);
        QFETCH(int, whole);
        QFETCH(QString, spans);
        QList<bool> Sharp;
        for (QChar C : rows)
            Sharp << (C == QLatin1Char('#'));
        QStringList Got;
        int Sum = 0;
        for (int Span : LineStretch::Spans(Sharp, target, whole)) {
            Got << QString::number(Span);
            Sum += Span;
        }
        QCOMPARE(Got.join(' '), spans);
        QCOMPARE(Sum, target);
    }

    // A frame line, a face shaded by one level a row and a line of half-transparent
    // pixels, stretched from 10 rows to 15: the lines stay one row each, in their own
    // colours, and no colour appears that the drawing lacks.
    void stretchKeepsLinesAndColours()
    {
        const QList<QRgb> Rows{0xFF808080, 0xFFF0F0F0, 0xFFEFEFEF, 0xFFEEEEEE, 0xFFEDEDED,
                               0xFFECECEC, 0xFFEBEBEB, 0xFFEAEAEA, 0x80404040, 0xFF808080};
        QImage Drawing(3, int(Rows.size()), QImage::Format_ARGB32_Premultiplied);
        for (int Y = 0; Y < Rows.size(); ++Y)
            for (int X = 0; X < 3; ++X)
                Drawing.setPixel(X, Y, qPremultiply(Rows[Y]));
        const QImage Big = LineStretch::Stretch(Drawing, QSize(5, 15), 1);
        QCOMPARE(Big.size(), QSize(5, 15));
        QList<QRgb> Column;
        for (int Y = 0; Y < Big.height(); ++Y)
            Column << Big.pixel(2, Y);
        QCOMPARE(Column.first(), Drawing.pixel(0, 0));
        QCOMPARE(Column.count(Drawing.pixel(0, 0)), 2); // the top and bottom frame rows
        QCOMPARE(Column.count(Drawing.pixel(0, 8)), 1); // the half-transparent line
        QCOMPARE(Column.last(), Drawing.pixel(0, 9));
        for (QRgb C : Column)
            QVERIFY2(std::any_of(Rows.begin(), Rows.end(), [&](QRgb R) { return qPremultiply(R) == C; }),
                     qPrintable(QString::number(C, 16)));
    }
};

QTEST_GUILESS_MAIN(TestLineStretch)
#include "test_line_stretch.moc"
