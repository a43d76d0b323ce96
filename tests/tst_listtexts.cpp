// The texts long lists show for stored dates and times are those the pages
// show for one value, in every regional setting; the notes list keeps its
// days as days.
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "notes/notespage.h"
#include "platform/datetext.h"

#include <QtTest>

using namespace nurvane;

class TestListTexts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void list_texts_are_the_single_value_texts_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"en_US", "en_GB", "de_DE", "fr_FR", "fi_FI", "ru_RU", "ar_EG", "fa_IR", "ja_JP",
                                 "zh_CN", "hi_IN", "th_TH"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void list_texts_are_the_single_value_texts()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        ListTexts shown;
        QStringList days = {"0001-01-01", "1925-03-04", "1999-12-31", "2000-02-29", "2001-09-10", "2080-03-04",
                            "9999-12-31", "not a date", "2001-02-30", "", "2001-3-4"};
        // Every month and every day of a month, and years ending in every pair of digits.
        for (int i = 0; i < 400; ++i)
            days << QDate(1950, 1, 1).addDays(i * 97).toString(Qt::ISODate);
        for (const QString &iso : days) {
            const QDate d = dateFromIso(iso);
            QCOMPARE(shown.mediumDate(iso), d.isValid() ? mediumDateText(d) : iso);
            QCOMPARE(shown.mediumDate(QVariant(iso)), shown.mediumDate(iso));
            QCOMPARE(shown.date(QVariant(iso)), PlannerDb::shownText(QStringLiteral("Date"), iso));
        }
        QCOMPARE(shown.mediumDate(QVariant()), QString());
        for (const char *t : {"00:00:00", "09:05:00", "12:30:15", "23:59:59", "not a time"})
            QCOMPARE(shown.time(QString::fromLatin1(t)),
                     PlannerDb::shownText(QStringLiteral("Appointment_Time"), QString::fromLatin1(t)));
    }

    void stored_days_are_read_from_the_engine_text_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QDate>("day");
        QTest::newRow("a day") << QByteArray("2001-03-04") << QDate(2001, 3, 4);
        QTest::newRow("the first year") << QByteArray("0001-01-01") << QDate(1, 1, 1);
        QTest::newRow("a leap day") << QByteArray("2000-02-29") << QDate(2000, 2, 29);
        for (const char *odd : {"2001-02-29", "2001-13-01", "2001-3-4", "2001-03-04 ", "2001/03/04", "", "x001-03-04",
                                "2001-03-0x", "0000-01-01"})
            QTest::newRow(odd) << QByteArray(odd) << QDate();
    }
    void stored_days_are_read_from_the_engine_text()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QDate, day);
        QCOMPARE(ListTexts::storedDay(stored), day);
    }

    // A list of stored days shows each day's medium form and is keyed by
    // the stored text; a stored text that names no day keeps its own line.
    void day_entries_show_and_key_their_day()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        KeyedEntries entries;
        entries.append(KeyedEntries::Days{
            {QDate(1925, 3, 4).toJulianDay(), KeyedEntries::NoDay, QDate(2080, 3, 4).toJulianDay()},
            {{"sometime", "sometime"}}});
        entries.append(QList<KeyedLine>{{"Sleep", "Sleep"}});
        QCOMPARE(entries.rowCount(), 4);
        const QStringList shown = {mediumDateText(QDate(1925, 3, 4)), "sometime", mediumDateText(QDate(2080, 3, 4)),
                                   "Sleep"};
        const QStringList keys = {"1925-03-04", "sometime", "2080-03-04", "Sleep"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(entries.data(entries.index(i), Qt::DisplayRole).toString(), shown.at(i));
            QCOMPARE(entries.key(i).toString(), keys.at(i));
            QCOMPARE(entries.data(entries.index(i), Qt::UserRole), entries.key(i));
        }
        QVERIFY(entries.removeRows(0, 2));
        QCOMPARE(entries.key(0).toString(), QStringLiteral("2080-03-04"));
    }
};

QTEST_MAIN(TestListTexts)
#include "tst_listtexts.moc"
