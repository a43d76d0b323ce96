#pragma once
#include "app/frmbaby.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "support/recordingdialogs.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

class QLineEdit;

namespace nurvane::test {

// Time stands still until a test moves it: `advance` moves the wall clock
// and the monotonic clock together; either can also be set on its own (a
// system clock change, a daylight-saving jump).
class FixedClock : public Clock {
public:
    QDate date{2001, 1, 10};
    QDateTime utc{QDate(2001, 1, 10), QTime(9, 0), Qt::UTC};
    qint64 monotonic = 1'000'000;
    QDate today() const override { return date; }
    QDateTime nowUtc() const override { return utc; }
    qint64 monotonicMs() const override { return monotonic; }
    void advance(qint64 ms)
    {
        utc = utc.addMSecs(ms);
        monotonic += ms;
    }
};

// One temporary folder per test: the program folder with its planner
// database, and a user data folder beside it. The locale is pinned.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    FixedClock clock;
    Platform platform;

    QString programFolder() const;
    QString dbPath() const;
    // The user's Documents folder, where saved files are suggested.
    QString documentsFolder() const;
    // A new main window on this folder (the previous one, if any, is ended).
    FrmBaby &start();
    // start(), then the window shown and active, as a user meets it.
    FrmBaby &startShown();
    FrmBaby *window() const { return window_.get(); }
    void closeWindow();

private:
    std::unique_ptr<FrmBaby> window_;
};

// The child widget of a given object name; fails the test when missing.
template <class W>
W *child(QObject *parent, const char *name)
{
    W *w = parent->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Gives a widget the keyboard focus the way a user tabbing in would.
void focusByTab(QWidget *w);

} // namespace nurvane::test
