// The texts long lists show for stored dates and times are those the pages
// show for one value, in every regional setting.
#include "data/listtexts.h"
#include "data/plannerdb.h"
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
};

QTEST_MAIN(TestListTexts)
#include "tst_listtexts.moc"
