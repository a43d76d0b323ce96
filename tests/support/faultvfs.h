#pragma once
#include <QString>
#include <QStringList>

namespace nurvane::test {

// SQLite's default file system wrapped, in this test process, so that the
// write, sync, truncate and delete operations on one planner file (and
// every file named after it: its journal, a planner being built beside it)
// are counted and can be made to fail. The Qt driver uses the same system
// SQLite library, so the program's own connections go through it.
class FaultVfs {
public:
    enum class Op { Write, Sync, Truncate, Delete };
    enum class Error { Io, Full };

    // Registered as the default file system the first time it is asked for.
    static FaultVfs &instance();

    // Files whose full name starts with `path` are watched.
    void watch(const QString &path);
    // Counts from zero, failing nothing.
    void count();
    // The `n`th operation from now (1-based) fails with `error`; with
    // `fromThenOn` every later one fails too.
    void failAt(int n, Error error, bool fromThenOn);
    // Stops failing; the count goes on.
    void heal();

    // The planner file itself (not a planner being built beside it) opens
    // only for reading, as the system's file
    // system does when writing is refused.
    void refuseWriting(bool refuse);
    // How often the planner file itself was opened since watch().
    int opens() const;

    int operations() const;
    // How many operations were made to fail.
    int failures() const;
    // What happened, one line an operation ("write Nurvane.mdb-journal").
    QStringList trace() const;

    // The hook of the wrapped file system.
    int next(Op op, const char *file);

private:
    FaultVfs();
};

} // namespace nurvane::test
