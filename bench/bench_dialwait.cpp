// CPU time of a dial waiting for a modem that never answers (a
// pseudo-terminal that reads the command and stays silent), beside the wall
// time of the wait. An idle wait should cost next to nothing.
#include "dialer/autodialer.h"
#include "platform/platform.h"
#include "platform/systemserial.h"
#include "platform/winini.h"
#include "support/ptymodem.h"
#include "support/recordingdialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace nurvane;

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Arguments: the answer time limit and the length of each hang-up pause, ms.
void BM_DialWaitNoAnswer(benchmark::State &state)
{
    QTemporaryDir dir;
    WinIni ini(dir.filePath(QStringLiteral("Win.ini")));
    ini.write(QStringLiteral("Modem Port"), QStringLiteral("Modem"), QStringLiteral("1"));
    test::PtyModem modem;
    if (!modem.isValid()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    SystemSerialLine serial([&](int) { return modem.slavePath(); });
    test::RecordingDialogs dialogs;
    Platform platform;
    platform.dialogs = &dialogs;
    platform.serial = &serial;
    platform.profile = &ini;
    QWidget window;
    window.show();
    auto *dialer = new AutoDialer(platform, &window);
    // One short dial first, so the first window's one-off set-up (fonts,
    // styles) is not counted as waiting.
    dialer->setAnswerTimeLimit(std::chrono::milliseconds(50));
    dialer->setPause(std::chrono::milliseconds(0));
    dialer->AutoDial(QStringLiteral("555-0142"));
    modem.clearReceived();
    dialogs.messages.clear();

    dialer->setAnswerTimeLimit(std::chrono::milliseconds(state.range(0)));
    dialer->setPause(std::chrono::milliseconds(state.range(1)));

    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        dialer->AutoDial(QStringLiteral("555-0142"));
        wall += double(clock.nsecsElapsed()) / 1e9;
        cpu += processCpuSeconds() - cpu0;
    }
    if (!modem.received().startsWith("AT&D2DT555-0142;\r") || !dialogs.lastText().startsWith(u"The modem did not answer"))
        state.SkipWithError("the dial did not run to its time limit");
    state.counters["wall_s"] = wall / double(state.iterations());
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["cpu_pct_of_one_core"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK(BM_DialWaitNoAnswer)
    ->Args({5000, 0})    // the wait alone
    ->Args({5000, 1000}) // the wait and the real two one-second pauses of the hang-up
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
