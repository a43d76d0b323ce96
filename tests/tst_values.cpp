// The value rules shared by the pages: numbers typed into fields, the cost
// format, and date and time texts.
#include "platform/datetext.h"
#include "platform/numbers.h"

#include <QtTest>
#include <cmath>

using namespace nurvane;

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "135" << 135.0;
        QTest::newRow("unit after") << "135 lbs" << 135.0;
        QTest::newRow("blanks inside") << " 1 3 5" << 135.0;
        QTest::newRow("tab and line feed") << "1\t2\n3" << 123.0;
        QTest::newRow("decimal") << "120.5" << 120.5;
        QTest::newRow("negative") << "-3.25kg" << -3.25;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("exponent without digits") << "12e" << 12.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "lbs 135" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        // The words for the special values are text, not numbers.
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("NaN") << "NaN" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("-inf") << "-inf" << 0.0;
        QTest::newRow("infinity") << "infinity" << 0.0;
        QTest::newRow("Infinity after a sign") << "+Infinity 5" << 0.0;
        QTest::newRow("digits before inf") << "12inf" << 12.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(nurvane::leadingNumber(text), value);
    }

    void huge_exponent_is_not_a_crash()
    {
        QVERIFY(std::isinf(nurvane::leadingNumber(QStringLiteral("1e999999"))));
        QVERIFY(!nurvane::roundToInt16(nurvane::leadingNumber(QStringLiteral("1e999999"))).has_value());
    }

    void roundToInt16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");  // -99999 stands for "out of range"
        QTest::newRow("half up to even") << 15.5 << 16;
        QTest::newRow("half down to even") << 16.5 << 16;
        QTest::newRow("120.5") << 120.5 << 120;
        QTest::newRow("121.5") << 121.5 << 122;
        QTest::newRow("negative half") << -10.5 << -10;
        QTest::newRow("top") << 32767.0 << 32767;
        QTest::newRow("bottom") << -32768.0 << -32768;
        QTest::newRow("past top") << 32767.5 << -99999;
        QTest::newRow("far out") << 1e12 << -99999;
    }
    void roundToInt16()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        const auto r = nurvane::roundToInt16(value);
        if (rounded == -99999)
            QVERIFY(!r.has_value());
        else
            QCOMPARE(int(r.value()), rounded);
    }

    void numberText()
    {
        QCOMPARE(nurvane::numberText(15), QStringLiteral(" 15"));
        QCOMPARE(nurvane::numberText(0), QStringLiteral(" 0"));
        QCOMPARE(nurvane::numberText(-3), QStringLiteral("-3"));
    }

    void costText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one decimal") << "12.5" << "12.50";
        QTest::newRow("whole") << "7" << "7.00";
        QTest::newRow("below one") << ".5" << "0.50";
        QTest::newRow("no thousands separator") << "1234.5" << "1234.50";
        QTest::newRow("rounds") << "2.345" << "2.35";
        QTest::newRow("not a number") << "about 10" << "about 10";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nan") << "nan" << "nan";
        QTest::newRow("inf") << "inf" << "inf";
        QTest::newRow("-inf") << "-inf" << "-inf";
        QTest::newRow("infinity") << "Infinity" << "Infinity";
        QTest::newRow("exponent") << "1e3" << "1000.00";
        QTest::newRow("the largest cost") << "1000000000" << "1000000000.00";
        QTest::newRow("past the largest cost") << "1000000000.01" << "1000000000.01";
        QTest::newRow("1e308 is not spelled out") << "1e308" << "1e308";
        QTest::newRow("far below zero") << "-1e20" << "-1e20";
        QTest::newRow("past a double") << "1e999" << "1e999";
        QTest::newRow("a tiny negative cost is no cost") << "-01e-40" << "0.00";
        QTest::newRow("half a cent below zero") << "-0.004" << "0.00";
        QTest::newRow("a cent below zero") << "-0.01" << "-0.01";
    }
    void costText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(nurvane::costText(text), shown);
    }

    // What a save compares with MaxCost; nothing for a text that is no
    // decimal number.
    void costNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12.5" << true << 12.5;
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        QTest::newRow("exponent") << "1e308" << true << 1e308;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("infinity") << "infinity" << false << 0.0;
        QTest::newRow("-infinity") << "-INFINITY" << false << 0.0;
        QTest::newRow("past a double") << "1e999" << false << 0.0;
        QTest::newRow("words") << "about 10" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void costNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> v = nurvane::costNumber(text);
        QCOMPARE(v.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*v, value);
    }

    void costText_follows_decimal_separator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(nurvane::costText(QStringLiteral("1234,5")), QStringLiteral("1234,50"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short form") << "1/10/2001" << QDate(2001, 1, 10);
        QTest::newRow("leading zeros") << "01/10/2001" << QDate(2001, 1, 10);
        QTest::newRow("two-digit year") << "1/10/01" << QDate(2001, 1, 10);
        QTest::newRow("two-digit year, last century") << "7/4/76" << QDate(1976, 7, 4);
        QTest::newRow("ISO") << "2001-01-10" << QDate(2001, 1, 10);
        QTest::newRow("medium form") << "10-Jan-01" << QDate(2001, 1, 10);
        QTest::newRow("blanks around") << "  1/10/2001 " << QDate(2001, 1, 10);
        QTest::newRow("no 31st of February") << "2/31/2001" << QDate();
        QTest::newRow("words") << "tomorrow" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto d = nurvane::parseDate(text, 2026);
        QCOMPARE(d.value_or(QDate()), date);
    }

    // A two-digit year is put in its century by the window first, and only
    // then is the day checked: 29 February exists in 2000, not in 1900 or
    // 2100.
    void two_digit_year_then_checked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pivotYear");
        QTest::addColumn<QDate>("date");
        QTest::newRow("29-Feb-00") << "29-Feb-00" << 2026 << QDate(2000, 2, 29);
        QTest::newRow("short form 2/29/00") << "2/29/00" << 2026 << QDate(2000, 2, 29);
        QTest::newRow("leading zeros 02/29/00") << "02/29/00" << 2026 << QDate(2000, 2, 29);
        QTest::newRow("lower-case month") << "29-feb-00" << 2026 << QDate(2000, 2, 29);
        QTest::newRow("one-digit day") << "9-Feb-00" << 2026 << QDate(2000, 2, 9);
        QTest::newRow("1996 a leap year") << "29-Feb-96" << 2026 << QDate(1996, 2, 29);
        QTest::newRow("1976 at the window's start") << "29-Feb-76" << 2026 << QDate(1976, 2, 29);
        QTest::newRow("2075 at the window's end") << "31-Dec-75" << 2026 << QDate(2075, 12, 31);
        QTest::newRow("no 29th in 2001") << "29-Feb-01" << 2026 << QDate();
        QTest::newRow("00 is 2100 in a later window") << "29-Feb-00" << 2060 << QDate();
        QTest::newRow("00 is 1900 in an early window") << "29-Feb-00" << 1940 << QDate();
        QTest::newRow("00 is 2000 near it") << "2/29/00" << 1960 << QDate(2000, 2, 29);
        QTest::newRow("no 30th of February") << "30-Feb-00" << 2026 << QDate();
        QTest::newRow("three-digit year") << "29-Feb-200" << 2026 << QDate();
    }
    void two_digit_year_then_checked()
    {
        QFETCH(QString, text);
        QFETCH(int, pivotYear);
        QFETCH(QDate, date);
        QCOMPARE(nurvane::parseDate(text, pivotYear).value_or(QDate()), date);
    }

    void two_digit_year_in_other_regional_forms_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "29/02/00";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "29.02.00";
        QTest::newRow("de_DE, medium") << QLocale(QLocale::German, QLocale::Germany) << "29-Feb.-00";
        // Empty: the medium form the notes list shows, in that locale's digits.
        QTest::newRow("ar_EG, medium") << QLocale(QLocale::Arabic, QLocale::Egypt) << "";
        QTest::newRow("fr_FR, medium") << QLocale(QLocale::French, QLocale::France) << "";
    }
    void two_digit_year_in_other_regional_forms()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        if (text.isEmpty())
            text = mediumDateText(QDate(2000, 2, 29));
        const QDate d = nurvane::parseDate(text, 2026).value_or(QDate());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(d, QDate(2000, 2, 29));
    }

    void two_digit_years_stay_within_a_century_of_today()
    {
        // Every date within 50 years either side reads back as the day it names.
        for (int year = 1977; year <= 2075; year += 7) {
            const QDate d(year, 3, 5);
            const QString medium = mediumDateText(d);
            QCOMPARE(nurvane::parseDate(medium, 2026).value_or(QDate()), d);
        }
    }

    void short_date_round_trips_and_has_no_blank_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
        QTest::newRow("cs_CZ") << QLocale(QLocale::Czech, QLocale::CzechRepublic);
    }
    void short_date_round_trips_and_has_no_blank()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        for (const QDate d : {QDate(2001, 1, 10), QDate(1999, 12, 31), QDate(2030, 7, 4)}) {
            const QString text = shortDateText(d);
            QVERIFY2(!text.contains(u' '), qPrintable(text));
            QVERIFY2(text.contains(QString::number(d.year())), qPrintable(text));
            QCOMPARE(nurvane::parseDate(text).value_or(QDate()), d);
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void parseTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("am with blank") << "10:30 am" << QTime(10, 30);
        QTest::newRow("am without blank") << "10:30am" << QTime(10, 30);
        QTest::newRow("pm") << "2:15 PM" << QTime(14, 15);
        QTest::newRow("dotted") << "9:05 p.m." << QTime(21, 5);
        QTest::newRow("24-hour") << "14:15" << QTime(14, 15);
        QTest::newRow("with seconds") << "10:30:00 AM" << QTime(10, 30);
        QTest::newRow("hour only") << "3 pm" << QTime(15, 0);
        QTest::newRow("not a time") << "noon-ish" << QTime();
        QTest::newRow("25 o'clock") << "25:00" << QTime();
    }
    void parseTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(nurvane::parseTime(text).value_or(QTime()), time);
    }

    void time_text_has_seconds()
    {
        QCOMPARE(timeText(QTime(10, 30)), QStringLiteral("10:30:00 AM"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(timeText(QTime(10, 30)), QStringLiteral("10:30:00"));
        QCOMPARE(nurvane::parseTime(timeText(QTime(22, 5, 9))).value_or(QTime()), QTime(22, 5, 9));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
