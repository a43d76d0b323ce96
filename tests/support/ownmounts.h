#pragma once
#include <QProcessEnvironment>
#include <QString>

namespace nurvane::test {

// Real refusals of the disk (a folder mounted read-only, a small memory disk
// that fills up) are made in a mount namespace of the test's own: the test
// function runs again in a child process there, after `mounts`, a shell
// script that mounts what it needs (its arguments follow as "$1", "$2").
struct OwnMountsRun {
    enum Outcome { Passed, CannotMount, Failed } outcome;
    // Why it could not mount, or what the child printed when it failed.
    QString output;
};
OwnMountsRun rerunWithOwnMounts(const QString &mounts, const QStringList &mountArguments, const QString &testFunction,
                                const QProcessEnvironment &extra = {});

} // namespace nurvane::test
