// Appointments exported as an iCalendar file and read back by libical, a
// real calendar parser: the events, their starts and ends, every escaped
// character and non-ASCII text, the folded lines, and the identity of an
// appointment across exports and edits.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "appointments/appointmentspage.h"
#include "data/plannerdb.h"
#include "export/dataexports.h"
#include "export/icalendar.h"
#include "support/pagecheck.h"
#include "support/testenv.h"
#include "tst_export_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QUuid>
#include <QtTest>

#include <libical/ical.h>

using namespace nurvane;
using namespace nurvane::test;

namespace {

struct ReadEvent {
    QString uid, summary, description;
    icaltimetype start, end, stamp;
    bool hasDescription = false;
};

struct ReadCalendar {
    int errors = -1;
    QString version, prodid;
    QList<ReadEvent> events;
};

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

ReadCalendar parsed(const QByteArray &bytes)
{
    ReadCalendar cal;
    icalcomponent *root = icalparser_parse_string(bytes.constData());
    if (!root)
        return cal;
    cal.errors = icalcomponent_count_errors(root);
    cal.version = text(icalproperty_get_version(icalcomponent_get_first_property(root, ICAL_VERSION_PROPERTY)));
    cal.prodid = text(icalproperty_get_prodid(icalcomponent_get_first_property(root, ICAL_PRODID_PROPERTY)));
    for (icalcomponent *e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        ReadEvent ev;
        ev.uid = text(icalcomponent_get_uid(e));
        ev.summary = text(icalcomponent_get_summary(e));
        ev.hasDescription = icalcomponent_get_first_property(e, ICAL_DESCRIPTION_PROPERTY) != nullptr;
        ev.description = text(icalcomponent_get_description(e));
        ev.start = icalcomponent_get_dtstart(e);
        ev.end = icalcomponent_get_dtend(e);
        ev.stamp = icalcomponent_get_dtstamp(e);
        cal.events.append(ev);
    }
    icalcomponent_free(root);
    return cal;
}

// "2001-01-10 10:30:00", "2001-02-14" for a date, "...Z" in UTC, "...L" for
// a time in a named zone: how the parser understood the time.
QString when(const icaltimetype &t)
{
    if (icaltime_is_null_time(t))
        return QStringLiteral("<none>");
    QString s = QStringLiteral("%1-%2-%3").arg(t.year, 4, 10, QLatin1Char('0')).arg(t.month, 2, 10, QLatin1Char('0'))
                    .arg(t.day, 2, 10, QLatin1Char('0'));
    if (t.is_date)
        return s;
    s += QStringLiteral(" %1:%2:%3").arg(t.hour, 2, 10, QLatin1Char('0')).arg(t.minute, 2, 10, QLatin1Char('0'))
             .arg(t.second, 2, 10, QLatin1Char('0'));
    if (icaltime_is_utc(t))
        s += u'Z';
    else if (t.zone)
        s += u'L';
    return s;
}

struct Stored {
    QString date, time, weight, bloodPressure, heartRate, tests, comments;
};

void store(PlannerDb &db, const Stored &a)
{
    // As it lies in the file: the export reads the stored forms, including
    // ones this program would not have written.
    db.execute(QStringLiteral("INSERT INTO Appointments (Appointment_Date, Appointment_Time, Weight, Blood_Pressure, "
                              "Heart_Rate, Tests_Performed, Comments) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {a.date, a.time.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(a.time), a.weight,
                a.bloodPressure, a.heartRate, a.tests, a.comments});
}

// 2,000 characters: right-to-left words, emoji (each two UTF-16 units),
// every character that needs escaping, and line breaks.
QString longComment()
{
    const QString unit = QStringLiteral("שבוע %1: 👶🏽 kicks, hiccups; a\\b \"quoted\"\n");
    QString s;
    for (int i = 1; s.size() < 2000; ++i)
        s += unit.arg(i);
    s.truncate(2000);
    if (s.back().isHighSurrogate())
        s.back() = u'x';
    return s;
}

const QString Rich = QStringLiteral("2001-01-10");

QList<Stored> fixture()
{
    return {
        {Rich, "10:30:00", "135, after lunch; fasting", "120\\80", "140 💓", "בדיקת דם, glucose", longComment()},
        {"2001-02-14", "", "140", "", "", QStringLiteral("blood\x01 test"), ""},
        {"2001-03-01", "23:30:00", "", "", "", "   ", "a\r\nb\rc"},
        {"2001-04-02", "half past", "", "", "", "", ""},
        {"sometime", "10:00:00", "150", "", "", "", ""},
    };
}

struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;

    explicit Fixture(const QList<Stored> &rows = fixture())
    {
        w = &env.start();
        PlannerDb::Transaction t(w->db());
        for (const Stored &a : rows)
            store(w->db(), a);
        t.commit();
    }
    QString target() const { return env.documentsFolder() + QStringLiteral("/calendar.ics"); }
    // The user picks the menu item and answers the file dialog (and a
    // replace question with Yes).
    QByteArray exported()
    {
        env.dialogs.fileAnswers = {target()};
        env.dialogs.questionAnswers = {true};
        if (!chooseExport(*w, Qt::Key_C))
            return {};
        return contentsOf(target());
    }
    // Each event's UID by its row, from a parsed export.
    QMap<qint64, QString> uidsByRow(const ReadCalendar &cal) const
    {
        QMap<QString, qint64> rowOfUid;
        const QString planner = w->db().setting(QStringLiteral("Planner_Id"));
        for (const QSqlRecord &r : w->db().select(QStringLiteral("SELECT rowid FROM Appointments")))
            rowOfUid[appointmentUid(planner, r.value(0).toLongLong())] = r.value(0).toLongLong();
        QMap<qint64, QString> uids;
        for (const ReadEvent &e : cal.events)
            uids[rowOfUid.value(e.uid, -1)] = e.uid;
        return uids;
    }
};

} // namespace

class TestExportCalendar : public QObject {
    Q_OBJECT
private slots:
    void text_values_escaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Prenatal appointment" << "Prenatal appointment";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b";
        QTest::newRow("semicolon") << "a;b" << "a\\;b";
        QTest::newRow("comma") << "a,b" << "a\\,b";
        QTest::newRow("line feed") << "a\nb" << "a\\nb";
        QTest::newRow("CR LF is one break") << "a\r\nb" << "a\\nb";
        QTest::newRow("lone CR") << "a\rb" << "a\\nb";
        QTest::newRow("tab stays") << "a\tb" << "a\tb";
        QTest::newRow("other controls left out") << QStringLiteral("a\x01\x1f\x7f" "b") << "ab";
        QTest::newRow("colon and quote need nothing") << "10:30 \"x\"" << "10:30 \"x\"";
        QTest::newRow("already escaped text is escaped again") << "\\n" << "\\\\n";
    }
    void text_values_escaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(icalText(value), written);
    }

    // Each physical line at most 75 octets, none splitting a character, and
    // unfolding gives back the line.
    void lines_folded_at_75_octets_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("74 ASCII") << QString(74, u'a');
        QTest::newRow("75 ASCII") << QString(75, u'a');
        QTest::newRow("76 ASCII") << QString(76, u'a');
        QTest::newRow("300 ASCII") << QString(300, u'a');
        QTest::newRow("two-octet letters") << QString(100, QChar(0x00e9));
        QTest::newRow("three-octet letters") << QString(100, QChar(0x05d0));
        QTest::newRow("four-octet emoji") << QStringLiteral("👶").repeated(60);
        for (int shift = 1; shift <= 3; ++shift)
            QTest::addRow("emoji shifted by %d", shift) << QString(shift, u'a') + QStringLiteral("💓").repeated(40);
        QTest::newRow("empty") << QString();
    }
    void lines_folded_at_75_octets()
    {
        QFETCH(QString, value);
        const QByteArray line = "DESCRIPTION:" + value.toUtf8();
        QByteArray out;
        appendContentLine(out, line);
        QVERIFY(out.endsWith("\r\n"));
        const QList<QByteArray> physical = out.chopped(2).split('\n');
        QByteArray unfolded;
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray l = physical.at(i);
            if (i + 1 < physical.size()) {
                QVERIFY(l.endsWith('\r'));
                l.chop(1);
            }
            QVERIFY2(l.size() <= 75, l.constData());
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)utf8.decode(l).operator QString();
            QVERIFY2(!utf8.hasError(), "a character was split");
            if (i > 0) {
                QVERIFY(l.startsWith(' '));
                l.remove(0, 1);
            }
            unfolded += l;
        }
        QCOMPARE(unfolded, line);
        QCOMPARE(physical.size() > 1, line.size() > 75);
        // Name and value apart fold the same way.
        QByteArray apart;
        appendContentLine(apart, "DESCRIPTION", value.toUtf8());
        QCOMPARE(apart, out);
    }

    void export_read_back()
    {
        Fixture f;
        const QByteArray bytes = f.exported();
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(f.env.dialogs.fileRequests.size(), 1);
        QCOMPARE(f.env.dialogs.fileRequests[0].suggested,
                 f.env.documentsFolder() + QStringLiteral("/Nurvane appointments.ics"));
        QCOMPARE(f.env.dialogs.fileRequests[0].filter, QStringLiteral("Calendar files (*.ics)"));
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("4 appointments exported; 1 with an unreadable date was left out."));
        QCOMPARE(f.env.dialogs.busyDepth, 0);

        // The file as written: CR LF everywhere, short lines, whole characters.
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(bytes.endsWith("END:VCALENDAR\r\n"));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r')
                QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n', "a CR without LF");
            if (bytes[i] == '\n')
                QVERIFY2(i > 0 && bytes[i - 1] == '\r', "a line ends without CR LF");
        }
        int folded = 0;
        for (const QByteArray &l : bytes.chopped(2).split('\n')) {
            const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
            QVERIFY2(line.size() <= 75, line.constData());
            folded += line.startsWith(' ');
        }
        QVERIFY(folded > 20);

        const ReadCalendar cal = parsed(bytes);
        QCOMPARE(cal.errors, 0);
        QCOMPARE(cal.version, QStringLiteral("2.0"));
        QVERIFY(!cal.prodid.isEmpty());
        QCOMPARE(cal.events.size(), 4);
        struct Expected {
            const char *start, *end;
            QString description;
        };
        const Expected expected[] = {
            {"2001-01-10 10:30:00", "2001-01-10 11:30:00",
             QStringLiteral("Weight: 135, after lunch; fasting\nBlood Pressure: 120\\80\nHeart Rate: 140 💓\n"
                            "Tests Performed: בדיקת דם, glucose\nComments: ")
                 + longComment()},
            {"2001-02-14", "2001-02-15", "Weight: 140\nTests Performed: blood test"},
            {"2001-03-01 23:30:00", "2001-03-02 00:30:00", "Comments: a\nb\nc"},
            {"2001-04-02", "2001-04-03", "Time: half past"},
        };
        QSet<QString> uids;
        for (int i = 0; i < 4; ++i) {
            const ReadEvent &e = cal.events[i];
            QCOMPARE(when(e.start), QString::fromLatin1(expected[i].start));
            QCOMPARE(when(e.end), QString::fromLatin1(expected[i].end));
            QCOMPARE(e.summary, QStringLiteral("Prenatal appointment"));
            QCOMPARE(e.description, expected[i].description);
            QCOMPARE(when(e.stamp), QStringLiteral("2001-01-10 09:00:00Z"));
            QVERIFY(!QUuid::fromString(e.uid).isNull());
            uids.insert(e.uid);
        }
        QCOMPARE(uids.size(), 4);

        // Nothing filled in: no description at all.
        Fixture bare({{"2001-05-05", "08:00:00", "", " ", "", "", ""}});
        const ReadCalendar one = parsed(bare.exported());
        QCOMPARE(one.events.size(), 1);
        QVERIFY(!one.events[0].hasDescription);
        QCOMPARE(bare.env.dialogs.lastText(), QStringLiteral("1 appointment exported."));
    }

    // An appointment edited on the page is the same row, so the same event;
    // the row keeps its identity even when its date moves, and the planner
    // its own across runs.
    void same_event_after_edits()
    {
        Fixture f;
        const QList<QSqlRecord> rowsBefore = f.w->db().select(QStringLiteral("SELECT rowid FROM Appointments ORDER BY rowid"));
        const QMap<qint64, QString> first = f.uidsByRow(parsed(f.exported()));
        QCOMPARE(first.size(), 4);
        QVERIFY(!first.contains(-1));

        // On the page: pick January 10 and change its time, weight and comments.
        f.w->SSTab1()->setCurrentIndex(2);
        AppointmentsPage *p = f.w->appointmentsPage();
        QVERIFY(clickLine(p->t2AppointmentLst, 0));
        QCOMPARE(p->t2AppointmentDate->text(), QStringLiteral("1/10/2001"));
        p->t2AppointmentTime->setText(QStringLiteral("11:15 AM"));
        p->t2CurrentWeight->setText(QStringLiteral("136"));
        p->t2Comments->setPlainText(QStringLiteral("moved to later"));
        const qsizetype told = f.env.dialogs.messages.size();
        QTest::mouseClick(p->t2cUpdateAppointment, Qt::LeftButton);
        // The date typed again in another form, with a time, from a fresh
        // start of the page: the save finds February 14 and edits it.
        f.w = &f.env.start();
        f.w->SSTab1()->setCurrentIndex(2);
        p = f.w->appointmentsPage();
        QVERIFY(p->t2AppointmentDate->isEnabled());
        p->t2AppointmentDate->setText(QStringLiteral("02/14/01"));
        p->t2AppointmentTime->setText(QStringLiteral("9:00 AM"));
        QTest::mouseClick(p->t2cUpdateAppointment, Qt::LeftButton);
        QVERIFY2(f.env.dialogs.messages.size() == told, qPrintable(f.env.dialogs.lastText()));
        // A date moved in the file itself.
        f.w->db().execute(QStringLiteral("UPDATE Appointments SET Appointment_Date = '2001-03-05' "
                                         "WHERE Appointment_Date = '2001-03-01'"));

        const QList<QSqlRecord> rowsAfter = f.w->db().select(QStringLiteral("SELECT rowid FROM Appointments ORDER BY rowid"));
        QCOMPARE(rowsAfter.size(), rowsBefore.size());
        for (qsizetype i = 0; i < rowsAfter.size(); ++i)
            QCOMPARE(rowsAfter[i].value(0), rowsBefore[i].value(0));

        const ReadCalendar again = parsed(f.exported());
        QCOMPARE(f.uidsByRow(again), first);
        QStringList starts;
        for (const ReadEvent &e : again.events)
            starts << when(e.start);
        QCOMPARE(starts, (QStringList{"2001-01-10 11:15:00", "2001-02-14 09:00:00", "2001-03-05 23:30:00",
                                      "2001-04-02"}));

        // The next run of the program keeps the planner's identity; another
        // planner with the same appointments has its own.
        f.w = &f.env.start();
        QCOMPARE(f.uidsByRow(parsed(f.exported())), first);
        QCOMPARE(f.w->db().select(QStringLiteral("SELECT * FROM Settings WHERE Key = 'Planner_Id'")).size(), 1);
        Fixture other;
        QSet<QString> otherUids;
        for (const ReadEvent &e : parsed(other.exported()).events)
            otherUids.insert(e.uid);
        QCOMPARE(otherUids.size(), 4);
        for (const QString &uid : first)
            QVERIFY(!otherUids.contains(uid));
    }

    // A planner that can only be read cannot keep an identity of its own;
    // its events are still the same from one export to the next.
    void read_only_planner_keeps_its_events()
    {
        Fixture f;
        f.env.closeWindow();
        f.env.platform.readOnlyDatabase = true;
        f.w = &f.env.start();
        QVERIFY(f.w->started());
        const ReadCalendar first = parsed(f.exported());
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("4 appointments exported; 1 with an unreadable date was left out."));
        const ReadCalendar second = parsed(f.exported());
        QCOMPARE(second.events.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(second.events[i].uid, first.events[i].uid);
        QVERIFY(f.w->db().setting(QStringLiteral("Planner_Id")).isEmpty());
    }

    void nothing_to_export_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("told");
        QTest::newRow("none stored") << QStringList{} << "There are no appointments to export.";
        QTest::newRow("one unreadable") << QStringList{"soon"}
                                        << "Nothing was exported: the stored date of the one appointment cannot be read.";
        QTest::newRow("all unreadable") << QStringList{"soon", "2001-13-40"}
                                        << "Nothing was exported: the stored date of all 2 appointments cannot be read.";
    }
    void nothing_to_export()
    {
        QFETCH(QStringList, dates);
        QFETCH(QString, told);
        QList<Stored> rows;
        for (const QString &d : dates)
            rows.append({d, "", "", "", "", "", ""});
        Fixture f(rows);
        QVERIFY(chooseExport(*f.w, Qt::Key_C));
        QCOMPARE(f.env.dialogs.lastText(), told);
        QVERIFY(f.env.dialogs.fileRequests.isEmpty());
        QVERIFY(filesIn(f.env.documentsFolder()).isEmpty());
    }
};

QTEST_MAIN(TestExportCalendar)
#include "tst_export_calendar.moc"
