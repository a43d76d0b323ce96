// The calendar and spreadsheet exports at 10,000 appointments and 10,000
// guests, each beside a floor that reads the same rows straight from SQLite,
// escapes them the same way and writes and syncs the same file.
#include "app/frmbaby.h"
#include "ui/listorder.h"
#include "data/plannerdb.h"
#include "export/csv.h"
#include "export/dataexports.h"
#include "export/icalendar.h"
#include "platform/datetext.h"
#include "platform/placefile.h"
#include "support/benchlist.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

constexpr int Rows = 10000;

test::TestEnv *env = nullptr;

QString word(QRandomGenerator &g)
{
    static const char *const parts[] = {"Ab", "ba", "co", "de", "el", "fa", "gr", "ha", "jo", "ke", "la", "mo",
                                        "ni", "ol", "pe", "ro", "sa", "th", "va", "wi"};
    QString s;
    for (int i = 0, n = 2 + g.bounded(3); i < n; ++i)
        s += QString::fromLatin1(parts[g.bounded(int(std::size(parts)))]);
    s[0] = s[0].toUpper();
    return s;
}

// Stored in a scattered order; some values need quoting or escaping, some
// are not ASCII, a few look like formulas.
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    QRandomGenerator g(2001);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < Rows; ++i) {
        const int day = int((i * 7919LL) % Rows);
        db.addRow(QStringLiteral("Appointments"),
                  {{QStringLiteral("Appointment_Date"), first.addDays(day).toString(Qt::ISODate)},
                   {QStringLiteral("Appointment_Time"),
                    day % 5 == 0 ? QString() : QTime(8 + day % 9, (day * 7) % 60).toString(QStringLiteral("HH:mm"))},
                   {QStringLiteral("Weight"), QString::number(120 + day % 40)},
                   {QStringLiteral("Blood_Pressure"), QStringLiteral("120/80")},
                   {QStringLiteral("Heart_Rate"), QStringLiteral("140")},
                   {QStringLiteral("Tests_Performed"), day % 3 ? QStringLiteral("urine, glucose") : QString()},
                   {QStringLiteral("Comments"),
                    QStringLiteral("Week %1; all well, baby 👶 kicking.\nNext visit in two weeks; bring the card.")
                        .arg(day % 40)}});
        QString last = word(g);
        if (g.bounded(50) == 0)
            last = QStringLiteral("=") + last;
        db.addRow(QStringLiteral("Shower"),
                  {{QStringLiteral("Lname"), last},
                   {QStringLiteral("FName"), g.bounded(30) ? word(g) : word(g) + QStringLiteral("é")},
                   {QStringLiteral("Address"), QStringLiteral("%1 Maple Avenue, Apt %2").arg(g.bounded(9999)).arg(g.bounded(40))},
                   {QStringLiteral("City"), QStringLiteral("Springfield")},
                   {QStringLiteral("State"), QStringLiteral("IL")},
                   {QStringLiteral("PostalCode"), QString::number(60000 + g.bounded(9999))},
                   {QStringLiteral("Phone"), QStringLiteral("+1 555-%1").arg(g.bounded(10000), 4, 10, QLatin1Char('0'))},
                   {QStringLiteral("Announcement"), g.bounded(2) == 0},
                   {QStringLiteral("Gift"), g.bounded(4) ? QStringLiteral("a \"soft\" blanket") : QString()},
                   {QStringLiteral("Thank_You_Card"), g.bounded(3) == 0}});
    }
    t.commit();
    // The planner's identity, as the first export made it.
    plannerId(db);
}

QString target(const char *name) { return env->dir.filePath(QString::fromLatin1(name)); }

// The file written and synced in one go: what the program's file must
// survive too.
void writeSynced(benchmark::State &state, const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        state.SkipWithError("cannot write the floor's file");
    f.close();
    syncFileToDisk(path);
}

// The program's side: the whole export, the file dialog answered at once.
template <class Fn>
void timeExport(benchmark::State &state, const char *file, Fn &&run)
{
    test::TestEnv local;
    local.platform.programFolder = env->programFolder();
    FrmBaby w(local.platform);
    for (auto _ : state) {
        local.dialogs.fileAnswers = {target(file)};
        local.dialogs.questionAnswers = {true};
        run(w.db(), local.platform);
    }
    if (local.dialogs.messages.isEmpty() || local.dialogs.messages.last().icon != MsgIcon::Information)
        state.SkipWithError(qPrintable(local.dialogs.lastText()));
    state.counters["bytes"] = double(QFile(target(file)).size());
}

void BM_FloorGuestCsv(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QStringList keys;
            QList<QStringList> rows;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("Select Lname, FName, Address, City, State, PostalCode, Phone, Announcement, Gift, "
                                  "Thank_You_Card From Shower"));
            while (q.next()) {
                const auto yes = [&](int i) { return q.value(i).toInt() ? QStringLiteral("Yes") : QStringLiteral("No"); };
                rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), yes(7),
                             q.value(8).toString(), yes(9)});
                keys.append(rows.last().at(0) + QChar(1) + rows.last().at(1));
            }
            QByteArray out(Utf8Bom);
            appendCsvRecord(out, {"Last Name", "First Name", "Street Address", "City", "State", "Postal Code", "Phone",
                                  "Announcement Sent", "Gift", "Thank-You Card Sent"});
            for (qsizetype i : ListOrder::order(keys))
                appendCsvRecord(out, rows.at(i));
            writeSynced(state, target("floor guests.csv"), out);
        }
    });
    state.counters["bytes"] = double(QFile(target("floor guests.csv")).size());
}
BENCHMARK(BM_FloorGuestCsv)->Unit(benchmark::kMillisecond);

void BM_ExportGuestCsv(benchmark::State &state)
{
    timeExport(state, "guests.csv", ExportGuestList);
}
BENCHMARK(BM_ExportGuestCsv)->Unit(benchmark::kMillisecond);

// The same lines the calendar holds, put together by hand.
void BM_FloorAppointmentsIcs(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        QString planner;
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("Select Value From Settings Where Key = 'Planner_Id'"));
            if (q.next())
                planner = q.value(0).toString();
        }
        const QByteArray stamp = env->clock.nowUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        for (auto _ : state) {
            QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nurvane//Nurvane Planner//EN\r\n"
                             "CALSCALE:GREGORIAN\r\n";
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("Select rowid, Appointment_Date, Appointment_Time, Weight, Blood_Pressure, Heart_Rate, "
                                  "Tests_Performed, Comments From Appointments Order by Appointment_Date, "
                                  "Appointment_Time"));
            while (q.next()) {
                const QDate date = dateFromIso(q.value(1).toString());
                const QTime time = timeFromIso(q.value(2).toString());
                out += "BEGIN:VEVENT\r\nUID:" + appointmentUid(planner, q.value(0).toLongLong()).toLatin1()
                       + "\r\nDTSTAMP:" + stamp + "\r\n";
                if (time.isValid()) {
                    const QDateTime start(date, time, Qt::UTC);
                    out += "DTSTART:";
                    appendIcalLocalDateTime(out, start);
                    out += "\r\nDTEND:";
                    appendIcalLocalDateTime(out, start.addSecs(3600));
                } else {
                    out += "DTSTART;VALUE=DATE:";
                    appendIcalDate(out, date);
                    out += "\r\nDTEND;VALUE=DATE:";
                    appendIcalDate(out, date.addDays(1));
                }
                out += "\r\n";
                out += "SUMMARY:Prenatal appointment\r\n";
                QString description;
                const char *const captions[] = {"Weight: ", "Blood Pressure: ", "Heart Rate: ", "Tests Performed: ",
                                                "Comments: "};
                for (int i = 0; i < 5; ++i) {
                    const QString v = q.value(3 + i).toString();
                    if (v.trimmed().isEmpty())
                        continue;
                    if (!description.isEmpty())
                        description += u'\n';
                    description += QLatin1StringView(captions[i]) + v;
                }
                if (!description.isEmpty())
                    appendContentLine(out, "DESCRIPTION", icalText(description).toUtf8());
                out += "END:VEVENT\r\n";
            }
            out += "END:VCALENDAR\r\n";
            writeSynced(state, target("floor appointments.ics"), out);
        }
    });
    state.counters["bytes"] = double(QFile(target("floor appointments.ics")).size());
}
BENCHMARK(BM_FloorAppointmentsIcs)->Unit(benchmark::kMillisecond);

void BM_ExportAppointmentsIcs(benchmark::State &state)
{
    timeExport(state, "appointments.ics", ExportAppointmentsToCalendar);
}
BENCHMARK(BM_ExportAppointmentsIcs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestEnv testEnv;
    env = &testEnv;
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_ExportGuestCsv", "BM_FloorGuestCsv", 1.5);
    reporter.ratio("BM_ExportAppointmentsIcs", "BM_FloorAppointmentsIcs", 1.5);
    benchmark::Shutdown();
    return 0;
}
