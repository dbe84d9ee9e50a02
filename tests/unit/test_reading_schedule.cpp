// When the eyedropper's readings are due: news read at once or Interval after the
// last reading, one reading per burst and Interval, the safety reading, and polling.
#include "ReadingSchedule.h"

#include <QtTest>

class TestReadingSchedule : public QObject {
    Q_OBJECT
private slots:
    // A script of steps on one clock (ms), started at 0 with Interval 10:
    // "R<t>" a reading at t, "N" news, "=<t>" the next reading is due at t.
    void due_data()
    {
        QTest::addColumn<int>("safety");
        QTest::addColumn<QString>("script");
        QTest::newRow("first reading one interval after the start") << 500 << "=10";
        QTest::newRow("quiet: the safety reading") << 500 << "R10 =510 R510 =1010";
        QTest::newRow("news long after a reading: at once") << 500 << "R10 N =20";
        QTest::newRow("news soon after a reading: an interval after it") << 500 << "R10 N =20 R20 N =30";
        QTest::newRow("a burst: one reading, then quiet again") << 500 << "R10 N N N =20 R20 =520";
        QTest::newRow("news during the reading: one more") << 500 << "R10 N =20 R21 N =31 R31 =531";
        QTest::newRow("polling: every interval") << 10 << "R10 =20 R20 =30 N =30";
        QTest::newRow("a safety period below the interval is the interval") << 3 << "R10 =20";
    }
    void due()
    {
        QFETCH(int, safety);
        QFETCH(QString, script);
        TReadingSchedule Schedule(10, safety, 0);
        for (const QString& Step : script.split(' ')) {
            const qint64 At = Step.mid(1).toLongLong();
            if (Step[0] == 'R')
                Schedule.Read(At);
            else if (Step[0] == 'N')
                Schedule.News();
            else
                QVERIFY2(Schedule.Due() == At,
                         qPrintable(QStringLiteral("%1: due at %2").arg(Step).arg(Schedule.Due())));
        }
    }

    void newsWaitingUntilTheReading()
    {
        TReadingSchedule Schedule(10, 500, 0);
        QVERIFY(Schedule.NewsWaiting()); // the first reading is owed
        Schedule.Read(10);
        QVERIFY(!Schedule.NewsWaiting());
        Schedule.News();
        QVERIFY(Schedule.NewsWaiting());
        Schedule.Read(20);
        QVERIFY(!Schedule.NewsWaiting());
    }
};

QTEST_MAIN(TestReadingSchedule)
#include "test_reading_schedule.moc"
