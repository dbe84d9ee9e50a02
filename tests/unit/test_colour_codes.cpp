// How colours are written and snapped, without any window: a GUI-less test of the
// core that THTMLColor builds on.
#include "ColourCodes.h"

#include <QtTest>
#include <cmath>

// Each slot calls the ColourCodes functions directly with plain integers; no widget or window is
// created.
class TestColourCodes : public QObject {
    Q_OBJECT
private slots:
    void htmlCodes_data();
    void htmlCodes();
    void bandEdges_data();
    void bandEdges();
    void snappingIsNearestMultipleOf51();
    void everyCodeIsSevenUpperCaseCharacters();
};

// The rows fix the format. Channels come in red, green, blue order, each as two hex digits with
// any leading zero kept, and letters are upper case, so 1, 9, 15 gives #01090F.
void TestColourCodes::htmlCodes_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("code");
    QTest::newRow("black") << 0 << 0 << 0 << "#000000";
    QTest::newRow("white") << 255 << 255 << 255 << "#FFFFFF";
    QTest::newRow("red first, blue last") << 0x12 << 0x34 << 0x56 << "#123456";
    QTest::newRow("one digit values keep their zero") << 1 << 9 << 15 << "#01090F";
    QTest::newRow("letters upper case") << 0xAB << 0xCD << 0xEF << "#ABCDEF";
}

void TestColourCodes::htmlCodes()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, code);
    QCOMPARE(ColourCodes::HtmlCode(r, g, b), code);
}

void TestColourCodes::bandEdges_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("level");
    // Each triple is {Below, Down, Up}: Below snaps down to Down and Below + 1 snaps up to Up. For
    // example, 25 / 51 is about 0.49 and gives 0, while 26 / 51 is about 0.51 and gives 51. The
    // two rows after the loop pin both ends of the range.
    const int Edges[][3] = {{25, 0, 51}, {76, 51, 102}, {127, 102, 153}, {178, 153, 204}, {229, 204, 255}};
    for (const auto& [Below, Down, Up] : Edges) {
        QTest::addRow("%d", Below) << Below << Down;
        QTest::addRow("%d", Below + 1) << Below + 1 << Up;
    }
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("255") << 255 << 255;
}

void TestColourCodes::bandEdges()
{
    QFETCH(int, value);
    QFETCH(int, level);
    QCOMPARE(int(ColourCodes::WebSafeLevel(value)), level);
}

// Every value from 0 to 255 is checked. Because 51 is odd, no whole value lies exactly halfway
// between two levels, so lround's tie rule never decides anything, and 255 = 5 x 51 makes 255 a
// level itself.
void TestColourCodes::snappingIsNearestMultipleOf51()
{
    for (int V = 0; V <= 255; ++V) {
        const int Level = ColourCodes::WebSafeLevel(V);
        QCOMPARE(Level % 51, 0);
        QCOMPARE(Level, int(std::lround(V / 51.0)) * 51);
        QVERIFY2(std::abs(Level - V) <= 25, qPrintable(QString::number(V)));
    }
}

void TestColourCodes::everyCodeIsSevenUpperCaseCharacters()
{
    for (int V = 0; V <= 255; ++V) {
        // The three channels differ for each V, and V ^ 0x5A stays within 0 to 255, so a swapped
        // or misplaced channel shows up in the pairs parsed below.
        const QString Code = ColourCodes::HtmlCode(V, 255 - V, V ^ 0x5A);
        QCOMPARE(Code.size(), 7);
        QCOMPARE(Code, Code.toUpper());
        QCOMPARE(Code.mid(1, 2).toInt(nullptr, 16), V);
        QCOMPARE(Code.mid(3, 2).toInt(nullptr, 16), 255 - V);
        QCOMPARE(Code.mid(5, 2).toInt(nullptr, 16), V ^ 0x5A);
    }
}

QTEST_GUILESS_MAIN(TestColourCodes)
#include "test_colour_codes.moc"
