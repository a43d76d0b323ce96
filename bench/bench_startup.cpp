// Start-up as the user waits for it: a whole process, from its start to the
// first paint of its main window. The program (on a planner that exists, and
// on a first start that creates it) alternates run by run with the floor, a
// process of the same Qt, platform plug-in and font set-up that shows one
// main window holding one text label. Each reports its first paint on its
// standard output (NURVANE_REPORT_FIRST_PAINT).
#include "data/plannerdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace nurvane;

namespace {

struct Folders {
    QTemporaryDir dir;
    QString program;  // a copy of the program: its folder is its data folder
    QString floor;
    QString planner() const { return QFileInfo(program).absolutePath() + QStringLiteral("/Nurvane.mdb"); }
};
Folders *folders = nullptr;

// Seconds from spawning `exe` to its "painted" line; negative on failure.
double secondsToFirstPaint(const QString &exe)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(exe);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string got;
        char buf[256];
        pollfd p{out[0], POLLIN, 0};
        while (got.find("painted\n") == std::string::npos && poll(&p, 1, 30000) > 0) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, size_t(n));
        }
        if (got.find("painted\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else
            kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return seconds;
}

void fillPlanner()
{
    PlannerDb db(folders->planner());
    db.open();
    PlannerDb::Transaction t(db);
    PlannerDb::Values info;
    for (const char *c : {"Caregiver", "Emergency_Phone", "Birthing_Site", "Blood_Pressure", "Clinic", "Office_Phone",
                          "Insurance_Company", "Insur_Phone", "Policy_Number", "Pharmacy", "Pharm_Phone"})
        info.append({QString::fromLatin1(c), QStringLiteral("some text for %1").arg(QString::fromLatin1(c))});
    info.append({QStringLiteral("Normal_Weight"), QStringLiteral("128")});
    info.append({QStringLiteral("Date_Last_Period"), QStringLiteral("9/1/2000")});
    db.addRow(QStringLiteral("General_Info"), info);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        db.addRow(QStringLiteral("Appointments"),
                  {{QStringLiteral("Appointment_Date"), first.addDays(i).toString(Qt::ISODate)},
                   {QStringLiteral("Appointment_Time"), QStringLiteral("10:30")},
                   {QStringLiteral("Weight"), QStringLiteral("140")}});
        db.addRow(QStringLiteral("Notes"), {{QStringLiteral("Date"), first.addDays(i).toString(Qt::ISODate)},
                                            {QStringLiteral("PersonalNotes"), QStringLiteral("a note")}});
    }
    t.commit();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary {
    std::string name;
    double programMin, programMedian, floorMin, floorMedian;
};
std::vector<Summary> summaries;

// One iteration is one program run and one floor run, in turn; the program
// side's time is the iteration's time.
void measure(benchmark::State &state, const char *name, bool firstStart)
{
    std::vector<double> program, floor;
    bool ok = true;
    for (auto _ : state) {
        if (firstStart)
            QFile::remove(folders->planner());
        const double p = secondsToFirstPaint(folders->program);
        const double f = secondsToFirstPaint(folders->floor);
        if (p < 0 || f < 0 || (firstStart && !QFile::exists(folders->planner()))) {
            ok = false;
            state.SkipWithError("a process did not paint its window");
            break;
        }
        program.push_back(p);
        floor.push_back(f);
        state.SetIterationTime(p);
    }
    if (!ok || program.empty())
        return;
    const Summary s{name, *std::min_element(program.begin(), program.end()), median(program),
                    *std::min_element(floor.begin(), floor.end()), median(floor)};
    state.counters["floor_min_ms"] = s.floorMin * 1000;
    state.counters["floor_median_ms"] = s.floorMedian * 1000;
    state.counters["ratio_min"] = s.programMin / s.floorMin;
    state.counters["ratio_median"] = s.programMedian / s.floorMedian;
    summaries.push_back(s);
}

void BM_StartupExistingPlanner(benchmark::State &state)
{
    if (!QFile::exists(folders->planner()))
        fillPlanner();
    measure(state, "existing planner", false);
}
BENCHMARK(BM_StartupExistingPlanner)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_StartupFirstStart(benchmark::State &state)
{
    measure(state, "first start", true);
}
BENCHMARK(BM_StartupFirstStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Folders f;
    folders = &f;
    // Both sides: the same platform plug-in, and settings kept apart from the
    // user's own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NURVANE_REPORT_FIRST_PAINT", "1");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(f.dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(f.dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(f.dir.filePath(QStringLiteral("runtime"))));
    QDir(f.dir.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(f.dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(f.dir.path()).mkpath(QStringLiteral("program"));
    f.program = f.dir.filePath(QStringLiteral("program/nurvane"));
    f.floor = f.dir.filePath(QStringLiteral("program/startup_floor"));
    if (!QFile::copy(QStringLiteral(NURVANE_PROGRAM), f.program)
        || !QFile::copy(QStringLiteral(NURVANE_STARTUP_FLOOR), f.floor)) {
        std::fprintf(stderr, "the program or the floor could not be copied\n");
        return 1;
    }
    // Neither side pays for the first read from disk.
    secondsToFirstPaint(f.program);
    secondsToFirstPaint(f.floor);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Summary &s : summaries)
        std::printf("%s: program min %.1f ms, median %.1f ms; floor min %.1f ms, median %.1f ms; "
                    "ratio min %.2f, median %.2f (goal: 1.1)\n",
                    s.name.c_str(), s.programMin * 1000, s.programMedian * 1000, s.floorMin * 1000,
                    s.floorMedian * 1000, s.programMin / s.floorMin, s.programMedian / s.floorMedian);
    benchmark::Shutdown();
    return 0;
}
