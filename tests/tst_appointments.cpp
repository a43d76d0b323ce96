// The "Prenatal Appointments" page: the weight-gain figures, the record
// pattern (list, load, add or edit, delete) on a real planner file, and the
// failures of a save.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "appointments/appointmentspage.h"
#include "ui/recordlist.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "platform/twips.h"
#include "support/pagecheck.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextDocumentFragment>
#include <QtTest>
#include <memory>

using namespace nurvane;
using namespace nurvane::test;

namespace {

struct Appointment {
    QString date, time, weight, bloodPressure, gained, heartRate, tests, comments;
};

// One program on its own folder, with the appointments page in front.
struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    AppointmentsPage *p = nullptr;

    explicit Fixture(const QList<Appointment> &stored = {})
    {
        w = &env.start();
        for (const Appointment &a : stored)
            w->db().addRow(QStringLiteral("Appointments"),
                           {{QStringLiteral("Appointment_Date"), a.date},
                            {QStringLiteral("Appointment_Time"), a.time},
                            {QStringLiteral("Weight"), a.weight},
                            {QStringLiteral("Blood_Pressure"), a.bloodPressure},
                            {QStringLiteral("Gained"), a.gained},
                            {QStringLiteral("Heart_Rate"), a.heartRate},
                            {QStringLiteral("Tests_Performed"), a.tests},
                            {QStringLiteral("Comments"), a.comments}});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SSTab1()->setCurrentIndex(2);
        p = w->appointmentsPage();
    }

    void setNormalWeight(const QString &text) { w->generalPage()->t0NormalWeight->setText(text); }

    void type(const Appointment &a)
    {
        if (p->t2AppointmentDate->isEnabled())
            p->t2AppointmentDate->setText(a.date);
        p->t2AppointmentTime->setText(a.time);
        p->t2CurrentWeight->setText(a.weight);
        p->t2Bloodpressure->setText(a.bloodPressure);
        p->t2AmountGained->setText(a.gained);
        p->t2Heartrate->setText(a.heartRate);
        p->t2TestsPerformed->setText(a.tests);
        p->t2Comments->setPlainText(a.comments);
    }
    QStringList fields() const
    {
        return {p->t2AppointmentDate->text(), p->t2AppointmentTime->text(), p->t2CurrentWeight->text(),
                p->t2Bloodpressure->text(),   p->t2AmountGained->text(),    p->t2Heartrate->text(),
                p->t2TestsPerformed->text(),  p->t2Comments->toPlainText()};
    }

    QStringList lines() const { return lineTexts(p->t2AppointmentLst); }
    void clickLine(int row) { QVERIFY(test::clickLine(p->t2AppointmentLst, row)); }
    void click(QPushButton *b)
    {
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void save() { click(p->t2cUpdateAppointment); }

    // Every stored row as it lies in the file.
    QStringList stored() const { return storedRows(w->db(), QStringLiteral("SELECT * FROM Appointments ORDER BY 1")); }
    // What the planner database says about a failing row, for comparing
    // with the message shown.
    QString engineText(const QString &date, const QString &time) const
    {
        try {
            w->db().addRow(QStringLiteral("Appointments"),
                           {{QStringLiteral("Appointment_Date"), date}, {QStringLiteral("Appointment_Time"), time}});
        } catch (const DbError &e) {
            return e.text();
        }
        return QStringLiteral("<stored>");
    }
};

const Appointment Jan5{"1/5/2025", "9:00 AM", "130", "110/70", "10", "80", "urine", "first visit"};
const Appointment Feb2{"2/2/2025", "", "135", "115/75", "15", "82", "glucose", "line one\nline two"};
const Appointment Mar9{"3/9/2025", "2:15 PM", "140", "120/80", "20", "84", "", ""};

} // namespace

class TestAppointments : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        addLayoutColumns();
        const auto row = addLayoutRow;
        row("Label28", "Physical Statistics:", QRect(360, 960, 4095, 375));
        row("Label52", "Percentage of total average weight gain:", QRect(360, 3120, 3015, 255));
        row("t2TotalOfAve", "", QRect(3360, 3120, 975, 255));
        row("Label39", "<- Click", QRect(4440, 3120, 735, 255));
        row("Label35", "Appointments:", QRect(5280, 240, 1200, 255));
        row("Label55", "(Click to edit)", QRect(7080, 240, 1200, 255));
        row("t2AppointmentLst", "", QRect(5280, 480, 2895, 2595));
        row("t2cNewRecord", "New Appointment Record", QRect(5280, 3360, 2895, 375));
        row("t2cUpdateAppointment", "Update  Appointment", QRect(5280, 3960, 2895, 375));
        row("t2DeleteAppointment", "Delete Appointment", QRect(5280, 4560, 2895, 375));
        row("t2AppointmentDate", "Date:", QRect(360, 480, 1575, 285));
        row("t2AppointmentTime", "Time:", QRect(2880, 480, 1575, 285));
        row("t2CurrentWeight", "Weight:", QRect(600, 1680, 1575, 285));
        row("t2Bloodpressure", "Blood Pressure:", QRect(2640, 1680, 1575, 285));
        row("t2AmountGained", "Total Gained:", QRect(600, 2400, 1575, 285));
        row("t2Heartrate", "Heart Rate:", QRect(2640, 2400, 1575, 285));
        row("t2TestsPerformed", "Tests Performed:", QRect(360, 3720, 4095, 285));
        row("t2Comments", "Comments:", QRect(360, 4320, 4095, 735));
    }
    // Captions are the program's own words; a field's caption is its
    // label's, read as a screen reader would.
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twipsBox);
        Fixture f;
        auto *w = child<QWidget>(f.p, name.toLatin1().constData());
        QCOMPARE(w->geometry(), twipsRect(twipsBox.x(), twipsBox.y(), twipsBox.width(), twipsBox.height()));
        QCOMPARE(captionOf(w), caption);
    }

    void start_state()
    {
        Fixture f;
        QVERIFY(f.w->state().AppointmentsPageLoaded);
        QVERIFY(f.p->t2AppointmentDate->isEnabled());
        QVERIFY(f.p->t2DeleteAppointment->isHidden());
        QVERIFY(!f.p->NewAppointment);
        QCOMPARE(f.p->TotalGained, std::int16_t(0));
        QVERIFY(f.lines().isEmpty());
        QVERIFY(f.p->t2TotalOfAve->text().isEmpty());
    }

    // Typed one key at a time; an entry after the first replaces the whole
    // field. `trail` is the total gained after every key; the percentage is
    // always that of the total shown. A weight past the 16-bit total empties
    // both and is told of once (`told`) while it stays out of range.
    void weight_gain_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("trail");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<int>("totalGained");
        QTest::addColumn<int>("told");

        QTest::newRow("135 over 120") << "120" << QStringList{"135"} << QStringList{"-119", "-107", " 15"} << " 55%"
                                      << 15 << 0;
        QTest::newRow("110 shows its negative percentage")
            << "120" << QStringList{"110"} << QStringList{"-119", "-109", "-10"} << "-38%" << -10 << 0;
        QTest::newRow("falling back follows the total")
            << "120" << QStringList{"135", "110"} << QStringList{"-119", "-107", " 15", "-119", "-109", "-10"}
            << "-38%" << -10 << 0;
        QTest::newRow("exactly the average") << "120" << QStringList{"147"} << QStringList{"-119", "-106", " 27"}
                                             << " 100%" << 27 << 0;
        QTest::newRow("gain of 0") << "120" << QStringList{"120"} << QStringList{"-119", "-108", " 0"} << " 0%" << 0
                                   << 0;
        QTest::newRow("normal weight empty") << "" << QStringList{"135"} << QStringList{"", "", ""} << "" << 0 << 0;
        QTest::newRow("normal 120.5 counts as 120")
            << "120.5" << QStringList{"135"} << QStringList{"-119", "-107", " 15"} << " 55%" << 15 << 0;
        QTest::newRow("normal 121.5 counts as 122")
            << "121.5" << QStringList{"135"} << QStringList{"-121", "-109", " 13"} << " 48%" << 13 << 0;
        QTest::newRow("135 lbs") << "120" << QStringList{"135 lbs"}
                                 << QStringList{"-119", "-107", " 15", " 15", " 15", " 15", " 15"} << " 55%" << 15
                                 << 0;
        QTest::newRow("weight itself is not rounded")
            << "120" << QStringList{"135.5"} << QStringList{"-119", "-107", " 15", " 15", " 16"} << " 59%" << 16 << 0;
        QTest::newRow("half to even downward")
            << "120" << QStringList{"136.5"} << QStringList{"-119", "-107", " 16", " 16", " 16"} << " 59%" << 16 << 0;
        QTest::newRow("normal weight past 16 bits")
            << "40000" << QStringList{"135"} << QStringList{"", "", ""} << "" << 0 << 1;
        QTest::newRow("gain past 16 bits empties both")
            << "120" << QStringList{"99999"} << QStringList{"-111", "-21", " 879", " 9879", ""} << "" << 0 << 1;
        QTest::newRow("1e308 is not taken from 1e3")
            << "120" << QStringList{"1e308"} << QStringList{"-119", "-119", " 880", "", ""} << "" << 0 << 1;
        QTest::newRow("12,5 after 1e308")
            << "120" << QStringList{"1e308", "12,5"}
            << QStringList{"-119", "-119", " 880", "", "", "-119", "-108", "-108", "-108"} << "-400%" << -108 << 1;
        QTest::newRow("out of range again is told again")
            << "120" << QStringList{"1e30", "130", "1e30"}
            << QStringList{"-119", "-119", " 880", "", "-119", "-107", " 10", "-119", "-119", " 880", ""} << ""
            << 0 << 2;
    }
    void weight_gain()
    {
        QFETCH(QString, normal);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, trail);
        QFETCH(QString, percent);
        QFETCH(int, totalGained);
        QFETCH(int, told);
        Fixture f;
        f.setNormalWeight(normal);
        QStringList seen;
        for (const QString &entry : entries) {
            f.p->t2CurrentWeight->selectAll();
            for (const QChar c : entry) {
                QTest::keyClicks(f.p->t2CurrentWeight, QString(c));
                seen << f.p->t2AmountGained->text();
            }
        }
        QCOMPARE(seen, trail);
        QCOMPARE(f.p->t2TotalOfAve->text(), percent);
        QCOMPARE(int(f.p->TotalGained), totalGained);
        QCOMPARE(f.env.dialogs.messages.size(), told);
        for (const RecordingDialogs::Message &m : f.env.dialogs.messages) {
            QVERIFY2(m.text.contains(QStringLiteral("is out of range")), qPrintable(m.text));
            QVERIFY(m.text.startsWith(normal == QStringLiteral("40000") ? QStringLiteral("The normal weight \"40000\"")
                                                                         : QStringLiteral("The weight \"")));
            QCOMPARE(m.icon, MsgIcon::Information);
        }
    }

    // The percentage is the one of the total gained shown, also when the
    // user types the total; an emptied total leaves no percentage.
    void percentage_follows_a_typed_total()
    {
        Fixture f;
        f.setNormalWeight(QStringLiteral("120"));
        focusByTab(f.p->t2CurrentWeight);
        QTest::keyClicks(f.p->t2CurrentWeight, QStringLiteral("135"));
        QCOMPARE(f.p->t2TotalOfAve->text(), QStringLiteral(" 55%"));
        focusByTab(f.p->t2AmountGained);
        QTest::keyClicks(f.p->t2AmountGained, QStringLiteral("20"));
        QCOMPARE(f.p->t2TotalOfAve->text(), QStringLiteral(" 74%"));
        QCOMPARE(int(f.p->TotalGained), 20);
        QTest::keyClick(f.p->t2AmountGained, Qt::Key_Backspace);
        QTest::keyClick(f.p->t2AmountGained, Qt::Key_Backspace);
        QVERIFY(f.p->t2TotalOfAve->text().isEmpty());
        // A screen reader hears the caption alone.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.p->t2TotalOfAve)->text(QAccessible::Name),
                 QStringLiteral("Percentage of total average weight gain:"));
        QTest::keyClicks(f.p->t2AmountGained, QStringLiteral("-10"));
        QCOMPARE(f.p->t2TotalOfAve->text(), QStringLiteral("-38%"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // A loaded appointment shows its stored gain, whatever the weight works
    // out to, and its percentage whatever the sign.
    void loaded_gain_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("gained");
        QTest::addColumn<QString>("percent");
        QTest::newRow("0") << "135" << " 0" << " 0%";
        QTest::newRow("-10 drops downward") << "135" << "-10" << "-38%";
        QTest::newRow("-27") << "135" << "-27" << "-100%";
        QTest::newRow("15") << "135" << " 15" << " 55%";
        QTest::newRow("unit after") << "135" << "20 lbs" << " 74%";
        QTest::newRow("none stored, none shown") << "135" << "" << "";
        QTest::newRow("stored weight past 16 bits, told of nothing") << "1e308" << " 15" << " 55%";
    }
    void loaded_gain()
    {
        QFETCH(QString, weight);
        QFETCH(QString, gained);
        QFETCH(QString, percent);
        Appointment a = Jan5;
        a.weight = weight;
        a.gained = gained;
        Fixture f({a});
        f.setNormalWeight(QStringLiteral("120"));
        f.clickLine(0);
        QCOMPARE(f.p->t2CurrentWeight->text(), weight);
        QCOMPARE(f.p->t2AmountGained->text(), gained);
        QCOMPARE(f.p->t2TotalOfAve->text(), percent);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    void first_save_into_empty_table_adds()
    {
        Fixture f;
        f.type(Jan5);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), QStringList{"2025-01-05|09:00:00|130|110/70|10|80|urine|first visit"});
        QCOMPARE(f.lines(), QStringList{"1/5/2025 9:00:00 AM"});
        QVERIFY(!f.p->NewAppointment);
        QVERIFY(f.p->t2AppointmentDate->isEnabled());
        QVERIFY(f.p->t2DeleteAppointment->isHidden());
        QVERIFY(!selectedLine(f.p->t2AppointmentLst));
        QCOMPARE(f.fields()[0], Jan5.date);
    }

    void listed_in_date_order()
    {
        Fixture f;
        // Text order would put 10/1 before 9/1 and 1/5/2025 before 3/1/2024.
        for (const char *date : {"1/5/2025", "10/1/2024", "9/1/2024", "3/1/2024"}) {
            f.click(f.p->t2cNewRecord);
            f.type({QString::fromLatin1(date), "", "", "", "", "", "", ""});
            f.save();
        }
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.lines(), (QStringList{"3/1/2024 ", "9/1/2024 ", "10/1/2024 ", "1/5/2025 "}));
    }

    void stored_appointments_listed_on_first_visit_only()
    {
        Fixture f({Feb2, Jan5});
        QCOMPARE(f.lines(), (QStringList{"1/5/2025 9:00:00 AM", "2/2/2025 "}));
        f.w->db().addRow(QStringLiteral("Appointments"), {{QStringLiteral("Appointment_Date"), Mar9.date}});
        f.w->SSTab1()->setCurrentIndex(0);
        f.w->SSTab1()->setCurrentIndex(2);
        QCOMPARE(f.lines().size(), 2);
    }

    // The list shows each stored value exactly as the database shows it,
    // and a line's date reads back as the same day, in any regional form.
    void lines_follow_the_regional_forms_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("blank in short form") << QLocale(QLocale::Croatian, QLocale::Croatia);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
    }
    void lines_follow_the_regional_forms()
    {
        QFETCH(QLocale, locale);
        TestEnv env;
        QLocale::setDefault(locale);
        FrmBaby &w = env.start();
        PlannerDb &db = w.db();
        db.execute(QStringLiteral("INSERT INTO Appointments (Appointment_Date, Appointment_Time, Weight) VALUES "
                                  "('2025-01-05', '09:00:00', '130'), ('2024-12-31', NULL, '128'), "
                                  "('2025-02-10', '16:45:30', '133'), ('2025-03-01', 'soon', ''), "
                                  // written by something else: shown as they lie
                                  "('2025-02-30', '', ''), ('2025-1-5', '25:00:00', ''), ('abcd-ef-gh', '7', ''), "
                                  "('abcd-01-05', NULL, '')"));
        w.SSTab1()->setCurrentIndex(2);
        auto *list = w.appointmentsPage()->t2AppointmentLst;
        QStringList expected;
        for (const QSqlRecord &r : db.select(QStringLiteral(
                 "SELECT * FROM Appointments ORDER BY Appointment_Date, Appointment_Time")))
            expected << PlannerDb::text(r, QStringLiteral("Appointment_Date")) + u' '
                            + PlannerDb::text(r, QStringLiteral("Appointment_Time"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, expected);
        QVERIFY(!shown[0].section(u' ', 0, 0).isEmpty());
        list->setCurrentRow(2);
        QCOMPARE(w.appointmentsPage()->t2CurrentWeight->text(), QStringLiteral("133"));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void time_read_back_with_seconds()
    {
        Fixture f;
        Appointment a = Jan5;
        a.time = QStringLiteral("10:30 am");
        f.type(a);
        f.save();
        QCOMPARE(f.stored().first().section(u'|', 1, 1), QStringLiteral("10:30:00"));
        QCOMPARE(f.lines(), QStringList{"1/5/2025 10:30:00 AM"});
        f.clickLine(0);
        QCOMPARE(f.p->t2AppointmentTime->text(), QStringLiteral("10:30:00 AM"));
    }

    void load_edit_save_changes_only_that_row()
    {
        Fixture f({Jan5, Feb2, Mar9});
        const QStringList before = f.stored();
        f.clickLine(1);
        QVERIFY(!f.p->t2AppointmentDate->isEnabled());
        QVERIFY(!f.p->t2DeleteAppointment->isHidden());
        QCOMPARE(f.fields(), (QStringList{"2/2/2025", "", "135", "115/75", "15", "82", "glucose", "line one\nline two"}));

        f.p->t2CurrentWeight->setText(QStringLiteral("138"));
        f.p->t2AmountGained->setText(QStringLiteral(" 18"));
        f.p->t2AppointmentTime->setText(QStringLiteral("4:45 PM"));
        f.p->t2Comments->setPlainText(QStringLiteral("moved"));
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        const QStringList after = f.stored();
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[2], before[2]);
        QCOMPARE(after[1], QStringLiteral("2025-02-02|16:45:00|138|115/75| 18|82|glucose|moved"));
        QCOMPARE(f.lines(), (QStringList{"1/5/2025 9:00:00 AM", "2/2/2025 4:45:00 PM", "3/9/2025 2:15:00 PM"}));
        // The page stays as it was: the date locked, the delete button shown.
        QVERIFY(!selectedLine(f.p->t2AppointmentLst));
        QVERIFY(!f.p->t2AppointmentDate->isEnabled());
        QVERIFY(!f.p->t2DeleteAppointment->isHidden());
        QVERIFY(!f.p->NewAppointment);
        QCOMPARE(f.p->t2Comments->toPlainText(), QStringLiteral("moved"));
    }

    void free_state_save_of_typed_date()
    {
        Fixture f({Jan5, Mar9});
        const QStringList before = f.stored();
        // A stored date is edited in place.
        Appointment edited = Jan5;
        edited.weight = QStringLiteral("131");
        f.type(edited);
        f.save();
        QCOMPARE(f.stored().size(), 2);
        QCOMPARE(f.stored()[0].section(u'|', 2, 2), QStringLiteral("131"));
        QCOMPARE(f.stored()[1], before[1]);
        // A date no appointment has is added; the others stay as they were.
        f.type(Feb2);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        const QStringList after = f.stored();
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[1].section(u'|', 0, 0), QStringLiteral("2025-02-02"));
        QCOMPARE(after[2], before[1]);
        QCOMPARE(f.lines().size(), 3);
    }

    void new_record_clears_and_unlocks()
    {
        Fixture f({Jan5});
        f.setNormalWeight(QStringLiteral("120"));
        f.clickLine(0);
        QCOMPARE(f.p->t2TotalOfAve->text(), QStringLiteral(" 37%"));
        f.click(f.p->t2cNewRecord);
        QVERIFY(f.p->NewAppointment);
        QVERIFY(f.p->t2AppointmentDate->isEnabled());
        QVERIFY(f.p->t2AppointmentDate->hasFocus());
        QCOMPARE(f.fields(), QStringList(8));
        // The delete button keeps its place; no total, so no percentage.
        QVERIFY(!f.p->t2DeleteAppointment->isHidden());
        QVERIFY(f.p->t2TotalOfAve->text().isEmpty());
        QCOMPARE(int(f.p->TotalGained), 0);
        f.type(Feb2);
        f.save();
        QCOMPARE(f.stored().size(), 2);
        QVERIFY(!f.p->NewAppointment);
    }

    void duplicate_date_refused()
    {
        Fixture f({Jan5});
        f.click(f.p->t2cNewRecord);
        Appointment again = Feb2;
        again.date = QStringLiteral("01/05/2025");
        f.type(again);
        const QStringList before = f.stored();
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].text, QStringLiteral(" 3022 An appointment on this date is already stored."));
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::None);
        QCOMPARE(f.env.dialogs.messages[0].title, QStringLiteral("NURVANE"));
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.lines(), QStringList{"1/5/2025 9:00:00 AM"});
        QVERIFY(f.p->NewAppointment);
        QCOMPARE(f.p->t2AppointmentDate->text(), QStringLiteral("01/05/2025"));
    }

    // state: "new" after "New Appointment Record", "free" with stored rows,
    // "shown" with a line loaded (its date cannot be typed then).
    void failed_save_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("number");

        QTest::newRow("new, empty date") << "new" << "" << "9:00 AM" << 3058;
        QTest::newRow("new, 31/02/2025") << "new" << "31/02/2025" << "" << 3421;
        QTest::newRow("new, tomorrow") << "new" << "tomorrow" << "" << 3421;
        QTest::newRow("new, bad time") << "new" << "4/4/2025" << "25:99" << 3421;
        QTest::newRow("free, empty date") << "free" << "" << "" << 3058;
        QTest::newRow("free, tomorrow") << "free" << "tomorrow" << "" << 3421;
        QTest::newRow("free, February 30") << "free" << "2/30/2025" << "" << 3421;
        QTest::newRow("shown, bad time") << "shown" << "" << "half past ten" << 3421;
        QTest::newRow("empty table, empty date") << "empty" << "" << "" << 3058;
        QTest::newRow("empty table, tomorrow") << "empty" << "tomorrow" << "" << 3421;
    }
    void failed_save()
    {
        QFETCH(QString, state);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, number);
        Fixture f(state == u"empty" ? QList<Appointment>{} : QList<Appointment>{Jan5, Feb2});
        if (state == u"new")
            f.click(f.p->t2cNewRecord);
        if (state == u"shown")
            f.clickLine(1);
        Appointment a = Mar9;
        a.date = date;
        a.time = time;
        f.type(a);
        const QStringList typed = f.fields();
        const QStringList before = f.stored();
        const QStringList linesBefore = f.lines();
        const bool dateEnabled = f.p->t2AppointmentDate->isEnabled();
        const bool deleteHidden = f.p->t2DeleteAppointment->isHidden();
        // A failed save into an empty table leaves the page in the new state.
        const bool newAfter = f.p->NewAppointment || state == u"empty";

        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const auto &m = f.env.dialogs.messages[0];
        const QString engine = f.engineText(f.p->t2AppointmentDate->text(), time);
        if (number == 3058) {
            QCOMPARE(m.text, engine);
            QCOMPARE(m.icon, MsgIcon::None);
        } else {
            QCOMPARE(m.text, engine + QStringLiteral(" Check to see if you entered a valid date and time."));
            QCOMPARE(m.icon, MsgIcon::Stop);
        }
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.lines(), linesBefore);
        QCOMPARE(f.fields(), typed);
        QCOMPARE(f.p->NewAppointment, newAfter);
        QCOMPARE(f.p->t2AppointmentDate->isEnabled(), dateEnabled);
        QCOMPARE(f.p->t2DeleteAppointment->isHidden(), deleteHidden);

        // Corrected, the same record saves.
        if (f.p->t2AppointmentDate->isEnabled())
            f.p->t2AppointmentDate->setText(QStringLiteral("4/4/2025"));
        f.p->t2AppointmentTime->setText(QStringLiteral("8:00 AM"));
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QVERIFY(!f.p->NewAppointment);
    }

    // A pasted wall of text in the date field: the message quotes only its
    // beginning, so the box and its OK button stay on the screen.
    void very_long_date_is_quoted_short()
    {
        Fixture f({Jan5});
        f.click(f.p->t2cNewRecord);
        Appointment a = Mar9;
        a.date = QString(100000, u'7');
        f.type(a);
        const QStringList before = f.stored();
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const QString text = f.env.dialogs.messages[0].text;
        QVERIFY2(text.size() < 300, qPrintable(QString::number(text.size())));
        QVERIFY(text.contains(QString(60, u'7') + QChar(0x2026)));
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.p->t2AppointmentDate->text(), a.date);
    }

    // The engine's other refusals: the number first, then the reason in
    // plain words; what was typed stays.
    void other_failures_say_their_reason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only planner") << "read-only" << " 3027 " << "can only be read";
        QTest::newRow("in use by another program") << "locked" << " 3260 " << "is in use by another program";
    }
    void other_failures_say_their_reason()
    {
        QFETCH(QString, cause);
        QFETCH(QString, start);
        QFETCH(QString, reason);
        TestEnv env;
        env.start();  // the planner file is made
        env.closeWindow();
        env.platform.readOnlyDatabase = cause == u"read-only";
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(2);
        AppointmentsPage *p = w.appointmentsPage();
        const QString holder = QStringLiteral("other program");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
            other.setDatabaseName(env.dbPath());
            QVERIFY(other.open());
            if (cause == u"locked")
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
            p->t2AppointmentDate->setText(Jan5.date);
            p->t2Comments->setPlainText(QStringLiteral("kept"));
            QTest::mouseClick(p->t2cUpdateAppointment, Qt::LeftButton);
            QCOMPARE(env.dialogs.messages.size(), 1);
            const auto &m = env.dialogs.messages[0];
            QVERIFY2(m.text.startsWith(start) && m.text.contains(reason), qPrintable(m.text));
            QCOMPARE(m.icon, MsgIcon::None);
            QCOMPARE(p->t2AppointmentDate->text(), Jan5.date);
            QCOMPARE(p->t2Comments->toPlainText(), QStringLiteral("kept"));
            QVERIFY(p->NewAppointment);  // the table was empty
            other.close();
        }
        QSqlDatabase::removeDatabase(holder);
        QCOMPARE(w.db().rowCount(QStringLiteral("Appointments")), 0);
    }

    // Every click on a line loads it, the highlighted line too.
    void a_click_on_the_highlighted_line_loads_it()
    {
        Fixture f({Jan5, Feb2});
        f.clickLine(1);
        const QStringList shown = f.fields();
        f.p->t2CurrentWeight->setText(QStringLiteral("999"));
        f.p->t2Comments->setPlainText(QStringLiteral("scribbled"));
        f.clickLine(1);
        QCOMPARE(f.fields(), shown);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // "New Appointment Record" leaves no line picked, so "Delete
    // Appointment" deletes nothing while the new one is typed; a click on a
    // line then shows that appointment, and its save edits it.
    void new_record_picks_no_line_and_a_click_ends_it()
    {
        Fixture f({Jan5, Feb2});
        f.clickLine(0);
        f.click(f.p->t2cNewRecord);
        QVERIFY(!selectedLine(f.p->t2AppointmentLst));
        QVERIFY(!f.p->t2DeleteAppointment->isHidden());
        f.type(Mar9);
        const QStringList before = f.stored();
        f.click(f.p->t2DeleteAppointment);
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.lines().size(), 2);
        QCOMPARE(f.fields()[0], Mar9.date);

        f.clickLine(0);
        QCOMPARE(f.fields()[0], Jan5.date);
        QVERIFY(!f.p->NewAppointment);
        QVERIFY(!f.p->t2AppointmentDate->isEnabled());
        f.p->t2CurrentWeight->setText(QStringLiteral("131"));
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored().size(), 2);
        QCOMPARE(f.stored()[0].section(u'|', 2, 2), QStringLiteral("131"));
        QCOMPARE(f.stored()[1], before[1]);
    }

    // No-break spaces and line separators reach the file as typed, and come
    // back the same.
    void texts_are_stored_exactly()
    {
        Fixture f;
        const QString comments = QStringLiteral("no\u00A0break") + QChar(QChar::LineSeparator)
                                 + QStringLiteral("same paragraph\nnext\u00A0 line ");
        const QString tests = QStringLiteral("CBC\u00A0panel");
        focusByTab(f.p->t2Comments);
        f.p->t2Comments->insertPlainText(comments);
        f.p->t2AppointmentDate->setText(Jan5.date);
        f.p->t2TestsPerformed->setText(tests);
        f.save();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        const QSqlRecord row = f.w->db().select(QStringLiteral("SELECT * FROM Appointments")).first();
        QCOMPARE(row.value(QStringLiteral("Comments")).toString(), comments);
        QCOMPARE(row.value(QStringLiteral("Tests_Performed")).toString(), tests);
        f.click(f.p->t2cNewRecord);
        f.clickLine(0);
        QCOMPARE(exactText(f.p->t2Comments), comments);
        QCOMPARE(f.p->t2TestsPerformed->text(), tests);
    }

    void delete_removes_one_line_and_row()
    {
        Fixture f({Jan5, Feb2, Mar9});
        f.setNormalWeight(QStringLiteral("120"));
        f.clickLine(1);
        QCOMPARE(f.p->t2TotalOfAve->text(), QStringLiteral(" 55%"));
        const QStringList before = f.stored();
        f.click(f.p->t2DeleteAppointment);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), (QStringList{before[0], before[2]}));
        QCOMPARE(f.lines(), (QStringList{"1/5/2025 9:00:00 AM", "3/9/2025 2:15:00 PM"}));
        // No neighbour was picked in its place.
        QVERIFY(!selectedLine(f.p->t2AppointmentLst));
        QCOMPARE(f.fields(), QStringList(8));
        QVERIFY(f.p->t2DeleteAppointment->isHidden());
        QVERIFY(!f.p->t2AppointmentDate->isEnabled());
        QVERIFY(!f.p->NewAppointment);
        QVERIFY(f.p->t2TotalOfAve->text().isEmpty());

        // The date stays locked and empty, so a save now has no key.
        f.save();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::None);
        QCOMPARE(f.stored().size(), 2);
    }

    void delete_without_a_selected_line_deletes_nothing()
    {
        Fixture f({Jan5, Feb2});
        f.clickLine(0);
        f.save();  // refills the list: nothing selected, the button still shown
        QVERIFY(!selectedLine(f.p->t2AppointmentLst));
        const QStringList before = f.stored();
        const QStringList fields = f.fields();
        f.click(f.p->t2DeleteAppointment);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.stored(), before);
        QCOMPARE(f.lines().size(), 2);
        QCOMPARE(f.fields(), fields);
    }

    void line_whose_row_is_gone_changes_nothing()
    {
        Fixture f({Jan5, Feb2});
        f.w->db().deleteRows(QStringLiteral("Appointments"), {{QStringLiteral("Appointment_Date"), Jan5.date}});
        f.p->t2CurrentWeight->setText(QStringLiteral("150"));
        f.clickLine(0);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.fields(), (QStringList{"", "", "150", "", "", "", "", ""}));
        QVERIFY(f.p->t2DeleteAppointment->isHidden());
    }

    void arrow_keys_load_lines()
    {
        Fixture f({Jan5, Feb2, Mar9});
        f.clickLine(0);
        QTest::keyClick(f.p->t2AppointmentLst, Qt::Key_Down);
        QCOMPARE(f.p->t2AppointmentDate->text(), Feb2.date);
        QTest::keyClick(f.p->t2AppointmentLst, Qt::Key_Down);
        QCOMPARE(f.p->t2AppointmentDate->text(), Mar9.date);
        QCOMPARE(f.p->t2CurrentWeight->text(), Mar9.weight);
    }

    // Tabbing in picks nothing; the first arrow key picks the first line.
    void tabbing_into_the_list_loads_nothing()
    {
        Fixture f({Jan5, Feb2});
        focusByTab(f.p->t2AppointmentLst);
        QVERIFY(f.p->t2AppointmentDate->isEnabled());
        QCOMPARE(f.fields(), QStringList(8));
        QTest::keyClick(f.p->t2AppointmentLst, Qt::Key_Down);
        QCOMPARE(f.p->t2AppointmentDate->text(), Jan5.date);
    }

    void percentage_click_shows_guideline()
    {
        Fixture f;
        QTest::mouseClick(f.p->t2TotalOfAve, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].text,
                 QStringLiteral("This is only a general guideline. What is normal for you may not be normal for "
                                "someone else. Normal weight gain may vary from 20 to 35 pounds depending on your "
                                "body type."));
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::Information);
        QCOMPARE(f.env.dialogs.messages[0].title, QStringLiteral("NURVANE"));
    }

    void focus_selects_whole_text_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"t2AppointmentDate", "t2AppointmentTime", "t2CurrentWeight", "t2Bloodpressure",
                              "t2AmountGained", "t2Heartrate", "t2TestsPerformed", "t2Comments"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void focus_selects_whole_text()
    {
        QFETCH(QString, name);
        Fixture f;
        QWidget *w = child<QWidget>(f.p, name.toLatin1().constData());
        const QString text = QStringLiteral("12 lbs");
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(text);
        else
            static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        focusByTab(w);
        QTest::keyClicks(w, QStringLiteral("7"));
        const QString now = qobject_cast<QLineEdit *>(w) ? static_cast<QLineEdit *>(w)->text()
                                                         : static_cast<QPlainTextEdit *>(w)->toPlainText();
        QCOMPARE(now, QStringLiteral("7"));
    }

    void key_of_line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::newRow("date and time") << "1/5/2025 9:00:00 AM" << "1/5/2025";
        QTest::newRow("no time") << "1/5/2025 " << "1/5/2025";
        QTest::newRow("no blank") << "Crib" << "Crib";
        QTest::newRow("empty") << "" << "";
    }
    void key_of_line()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QCOMPARE(keyOfLine(line), key);
    }
};

QTEST_MAIN(TestAppointments)
#include "tst_appointments.moc"
