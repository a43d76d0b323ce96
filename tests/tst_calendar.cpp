// The pregnancy calendar rules, straight on the pure functions.
#include "general/calendar.h"

#include <QtTest>

using namespace nurvane;

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    void calendar_data()
    {
        QTest::addColumn<QDate>("lastPeriod");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("trimester");
        QTest::addColumn<int>("month");  // 1..9, or 0 when W <= 0 hides it

        const QDate wed(2001, 1, 10);
        QTest::newRow("same day") << wed << wed << QDate(2001, 10, 17) << 1 << 0 << "1" << 1;
        QTest::newRow("leap year") << QDate(2004, 1, 10) << QDate(2004, 1, 10) << QDate(2004, 10, 16) << 1 << 0 << "1" << 1;
        QTest::newRow("Saturday to Sunday") << QDate(2001, 1, 13) << QDate(2001, 1, 14) << QDate(2001, 10, 20) << 2 << 1 << "1" << 1;
        QTest::newRow("Sunday to Saturday") << QDate(2001, 1, 7) << QDate(2001, 1, 13) << QDate(2001, 10, 14) << 1 << 6 << "1" << 1;
        QTest::newRow("N = 30") << wed.addDays(-30) << wed << wed.addDays(250) << 5 << 30 << "1" << 1;
        QTest::newRow("N = 31") << wed.addDays(-31) << wed << wed.addDays(249) << 5 << 31 << "1" << 2;
        QTest::newRow("N = 61") << wed.addDays(-61) << wed << wed.addDays(219) << 10 << 61 << "1" << 2;
        QTest::newRow("N = 62") << wed.addDays(-62) << wed << wed.addDays(218) << 10 << 62 << "1" << 3;
        QTest::newRow("N = 247") << wed.addDays(-247) << wed << wed.addDays(33) << 36 << 247 << "3" << 8;
        QTest::newRow("N = 248") << wed.addDays(-248) << wed << wed.addDays(32) << 36 << 248 << "3" << 9;
        QTest::newRow("long past") << QDate(1999, 1, 1) << wed << QDate(1999, 10, 8) << 107 << 740 << "3" << 9;
        QTest::newRow("W = 12") << wed.addDays(-77) << wed << wed.addDays(203) << 12 << 77 << "1" << 3;
        QTest::newRow("W = 13") << wed.addDays(-84) << wed << wed.addDays(196) << 13 << 84 << "2" << 3;
        QTest::newRow("W = 28") << wed.addDays(-189) << wed << wed.addDays(91) << 28 << 189 << "2" << 7;
        QTest::newRow("W = 29") << wed.addDays(-196) << wed << wed.addDays(84) << 29 << 196 << "3" << 7;
        QTest::newRow("later this week") << QDate(2001, 1, 12) << wed << QDate(2001, 10, 19) << 1 << -2 << "1" << 1;
        QTest::newRow("next week") << QDate(2001, 1, 14) << wed << QDate(2001, 10, 21) << 0 << -4 << "" << 0;
    }
    void calendar()
    {
        QFETCH(QDate, lastPeriod);
        QFETCH(QDate, today);
        QFETCH(QDate, due);
        QFETCH(int, week);
        QFETCH(int, days);
        QFETCH(QString, trimester);
        QFETCH(int, month);

        const auto c = computeCalendar(lastPeriod, today);
        QVERIFY(c.has_value());
        QCOMPARE(c->dueDate, due);
        QCOMPARE(c->week, week);
        QCOMPARE(c->days, days);
        QCOMPARE(c->weekShown(), month != 0);
        if (month != 0) {
            QCOMPARE(c->trimester(), trimester);
            QVERIFY2(c->monthText().startsWith(QStringLiteral("Month %1 ").arg(month)), qPrintable(c->monthText()));
        }
    }

    void counts_outside_16_bits_are_refused_data()
    {
        QTest::addColumn<QDate>("lastPeriod");
        QTest::addColumn<bool>("fits");
        const QDate today(2001, 1, 10);
        QTest::newRow("32767 days back") << today.addDays(-32767) << true;
        QTest::newRow("32768 days back") << today.addDays(-32768) << false;
        QTest::newRow("32768 days ahead") << today.addDays(32768) << true;
        QTest::newRow("32769 days ahead") << today.addDays(32769) << false;
        QTest::newRow("year 9999") << QDate(9999, 12, 31) << false;
        QTest::newRow("year 1") << QDate(1, 1, 1) << false;
    }
    void counts_outside_16_bits_are_refused()
    {
        QFETCH(QDate, lastPeriod);
        QFETCH(bool, fits);
        QCOMPARE(computeCalendar(lastPeriod, QDate(2001, 1, 10)).has_value(), fits);
    }

    void month_texts_are_the_full_sentences()
    {
        QCOMPARE(monthTextFor(0), QStringLiteral("Month 1 you may experience fatigue, nausea, and breast changes."));
        QCOMPARE(monthTextFor(-5), monthTextFor(0));
        QCOMPARE(monthTextFor(100000), monthTextFor(248));
        QVERIFY(monthTextFor(248).endsWith(QStringLiteral("contractions, and weight gain of 0-3 pounds.")));
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
