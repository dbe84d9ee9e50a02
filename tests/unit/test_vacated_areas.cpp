// Places a window of ours has left: waiting for drawing that came after the marker,
// pixel by pixel, or for the deadline; sequence numbers that wrap; and which drawing
// meets a place still waiting.
#include "VacatedAreas.h"

#include <QtTest>

namespace {

// Splits comma-separated text into integers. QString::toInt gives 0 for a piece that is not a
// number, so "5,,3" reads as 5, 0, 3.
QList<int> Numbers(const QString& Text)
{
    QList<int> Out;
    for (const QString& N : Text.split(','))
        Out << N.toInt();
    return Out;
}

// Reads "x,y,w,h" as a rectangle and needs at least four numbers, since N is indexed up to 3. For
// example, "3,-5,4,20" is a rectangle whose corner is at (3, -5), 4 wide and 20 tall.
QRect RectOf(const QString& Text)
{
    const QList<int> N = Numbers(Text);
    return QRect(N[0], N[1], N[2], N[3]);
}

} // namespace

// One data-driven slot runs every script row against a fresh set of places.
class TestVacatedAreas : public QObject {
    Q_OBJECT
private slots:
    // A script of steps: "A<x,y,w,h>[|<x,y,w,h>]/<marker>@<ms>" a place left, all
    // but the second rectangle, which the window still covers; "D<x,y,w,h>/<seq>"
    // drawing reported, "S<x,y>@<ms>=<0|1>" whether (x, y) has settled,
    // "T<x,y,w,h>=<0|1>" whether a rectangle meets a place still waiting, and
    // "E=<0|1>" whether no place waits any more.
    void script_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("a place left waits; elsewhere is settled") << "A0,0,10,10/5@0 S5,5@1=0 S20,20@1=1";
        QTest::newRow("drawing before the marker does not count") << "A0,0,10,10/5@0 D0,0,10,10/4 S5,5@1=0";
        QTest::newRow("drawing from the marker on settles it") << "A0,0,10,10/5@0 D0,0,10,10/5 S5,5@1=1 T0,0,10,10=0";
        QTest::newRow("drawn in part: pixel by pixel")
            << "A0,0,10,10/5@0 D0,0,5,10/6 S2,5@1=1 S7,5@1=0 T6,0,2,2=1 T0,0,5,10=0";
        // Drawing 3,3,4,4 settles only the middle of the place. The frame round it stays waiting
        // until the top strip, the bottom strip and the two side strips are drawn, and only then
        // does E report that nothing waits.
        QTest::newRow("drawn in the middle: the frame round it waits")
            << "A0,0,10,10/5@0 D3,3,4,4/6 S5,5@1=1 S1,5@1=0 S8,5@1=0 S5,1@1=0 S5,8@1=0 T4,4,2,2=0 T0,9,10,1=1"
               " S1,1@1=0 S8,8@1=0 S1,8@1=0 S8,1@1=0 S0,0@1=0 S9,9@1=0"
               " D0,0,10,3/7 D0,7,10,3/7 D0,3,3,4/7 S1,5@1=1 T8,5,1,1=1 E=0 D7,3,3,4/7 S8,5@1=1 T-1,-1,12,12=0 E=1";
        QTest::newRow("drawing across a place: what lies beyond it is none of the place's")
            << "A0,0,10,10/5@0 D3,-5,4,20/6 S1,1@1=0 S8,8@1=0 S5,5@1=1 S5,0@1=1 S5,9@1=1 T3,-5,4,5=0"
               " T-5,-5,20,5=0 T-5,10,20,5=0 T10,0,5,10=0 T-5,0,5,10=0 T0,0,3,10=1 T7,0,3,10=1";
        QTest::newRow("drawing next to it does not count") << "A0,0,10,10/5@0 D10,0,10,10/6 S9,9@1=0 T10,0,5,5=0";
        // The place was added at 0 ms. By these rows, it is still waiting at 99 ms and has settled
        // at 100 ms.
        QTest::newRow("the deadline ends the wait") << "A0,0,10,10/5@0 S5,5@99=0 S5,5@100=1 T0,0,10,10=0";
        // 4294967295 is the largest 32-bit value. Drawing numbered 0 right after it must still
        // count as coming from the marker on.
        QTest::newRow("sequence numbers that wrap") << "A0,0,10,10/4294967295@0 D0,0,10,10/0 S5,5@1=1";
        QTest::newRow("two places, each with its marker")
            << "A0,0,10,10/5@0 A5,0,10,10/8@0 D0,0,20,10/6 S2,5@1=1 S12,5@1=0 T12,0,1,1=1 D5,0,10,10/8 S12,5@1=1";
        QTest::newRow("an empty place is none") << "A0,0,0,0/5@0 S0,0@1=1 T0,0,1,1=0";
        // The second rectangle covers all but an L-shaped strip: x below 3 or y below 2. D0,0,3,10
        // clears its left arm and D3,0,7,2 clears its top arm.
        QTest::newRow("moved a little: only the strip left waits")
            << "A0,0,10,10|3,2,10,10/5@0 S1,5@1=0 S5,1@1=0 S5,5@1=1 S9,9@1=1 T3,2,7,8=0 T2,9,1,1=1"
               " D0,0,3,10/6 S5,1@1=0 E=0 D3,0,7,2/6 E=1";
        // The still-covered rectangle holds the whole place, so nothing is left to wait.
        QTest::newRow("still covered all over: nothing waits") << "A0,0,10,10|-5,-5,20,20/5@0 E=1 S5,5@1=1";
        // The rectangle still covered does not overlap the place, so all of it was left.
        QTest::newRow("moved away: all of it waits") << "A0,0,10,10|10,0,10,10/5@0 S9,9@1=0 S0,0@1=0";
    }
    void script()
    {
        QFETCH(QString, script);
        // A new object for each row, so no state carries from one row to the next.
        platform::TVacatedAreas Areas;
        for (const QString& Step : script.split(' ')) {
            const QString Body = Step.mid(1);
            // For "A0,0,10,10|3,2,10,10/5@0" the parts are the rectangles, 5 and 0. For "S5,5@1=0"
            // they are "5,5", 1 and 0. E steps test Body instead.
            const QStringList Parts = Body.split(QRegularExpression(QStringLiteral("[/@=]")));
            if (Step[0] == 'A') {
                const QStringList Rects = Parts[0].split('|');
                // With no second rectangle, a null QRect is passed as the part still covered.
                Areas.Add(RectOf(Rects[0]), Rects.size() > 1 ? RectOf(Rects[1]) : QRect(),
                          std::uint32_t(Parts[1].toUInt()), Parts[2].toLongLong());
            } else if (Step[0] == 'D') {
                Areas.Drawn(RectOf(Parts[0]), std::uint32_t(Parts[1].toUInt()));
            } else if (Step[0] == 'S') {
                const QList<int> P = Numbers(Parts[0]);
                // Only the text "1" expects true; anything else expects false. The step itself is
                // printed on a failure.
                QVERIFY2(Areas.Settled(P[0], P[1], Parts[1].toLongLong()) == (Parts[2] == QLatin1String("1")),
                         qPrintable(Step));
            } else if (Step[0] == 'E') {
                // The whole Body is compared, so only "E=1" expects the places to be empty.
                QVERIFY2(Areas.Empty() == (Body == QLatin1String("=1")), qPrintable(Step));
            } else if (Step[0] == 'T') {
                QVERIFY2(Areas.Touches(RectOf(Parts[0])) == (Parts[1] == QLatin1String("1")), qPrintable(Step));
            } else {
                // An unknown step letter fails the row instead of being skipped.
                QFAIL(qPrintable(QStringLiteral("unknown step ") + Step));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestVacatedAreas)
#include "test_vacated_areas.moc"
