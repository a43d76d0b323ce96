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
#include <sys/resource.h>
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

struct Run {
    double wall = -1; // seconds from spawning to the "painted" line; negative on failure
    double cpu = 0;   // user and system time of the whole process
};

Run runToFirstPaint(const QString &exe)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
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
    Run run;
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
            run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else
            kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto secs = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        run.cpu = secs(usage.ru_utime) + secs(usage.ru_stime);
    }
    close(out[0]);
    return run;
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

struct Side {
    std::vector<double> wall, cpu;
};

struct Summary {
    std::string name;
    Side program, floor;
};
std::vector<Summary> summaries;

double minimum(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

// One iteration is one program run and one floor run, in turn; the program
// side's time is the iteration's time.
void measure(benchmark::State &state, const char *name, bool firstStart)
{
    Summary s{name, {}, {}};
    for (auto _ : state) {
        if (firstStart)
            QFile::remove(folders->planner());
        const Run p = runToFirstPaint(folders->program);
        const Run f = runToFirstPaint(folders->floor);
        if (p.wall < 0 || f.wall < 0 || (firstStart && !QFile::exists(folders->planner()))) {
            state.SkipWithError("a process did not paint its window");
            return;
        }
        s.program.wall.push_back(p.wall);
        s.program.cpu.push_back(p.cpu);
        s.floor.wall.push_back(f.wall);
        s.floor.cpu.push_back(f.cpu);
        state.SetIterationTime(p.wall);
    }
    if (s.program.wall.empty())
        return;
    state.counters["floor_min_ms"] = minimum(s.floor.wall) * 1000;
    state.counters["floor_median_ms"] = median(s.floor.wall) * 1000;
    state.counters["ratio_min"] = minimum(s.program.wall) / minimum(s.floor.wall);
    state.counters["ratio_median"] = median(s.program.wall) / median(s.floor.wall);
    summaries.push_back(s);
}

void BM_StartupExistingPlanner(benchmark::State &state)
{
    // The warm-up start made an empty planner; this one holds a run's worth
    // of records, the journal's 10,000 notes among them.
    static bool filled = false;
    if (!filled) {
        QFile::remove(folders->planner());
        fillPlanner();
        filled = true;
    }
    measure(state, "existing planner", false);
}
BENCHMARK(BM_StartupExistingPlanner)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_StartupFirstStart(benchmark::State &state)
{
    measure(state, "first start", true);
}
BENCHMARK(BM_StartupFirstStart)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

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
    runToFirstPaint(f.program);
    runToFirstPaint(f.floor);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto line = [](const char *what, const Side &p, const Side &f, bool wall) {
        const std::vector<double> &pv = wall ? p.wall : p.cpu, &fv = wall ? f.wall : f.cpu;
        std::printf("  %s: program min %.1f ms, median %.1f ms; floor min %.1f ms, median %.1f ms; "
                    "ratio min %.2f, median %.2f (goal: 1.1)\n",
                    what, minimum(pv) * 1000, median(pv) * 1000, minimum(fv) * 1000, median(fv) * 1000,
                    minimum(pv) / minimum(fv), median(pv) / median(fv));
    };
    for (const Summary &s : summaries) {
        std::printf("%s, %zu runs each side:\n", s.name.c_str(), s.program.wall.size());
        line("to first paint", s.program, s.floor, true);
        line("processor time", s.program, s.floor, false);
    }
    benchmark::Shutdown();
    return 0;
}
