// Run while the program is built: makes the new planner the program ships,
// with the program's own creation code. Usage: nurvane_newplanner OUTPUT
#include "data/dberror.h"
#include "data/plannerdb.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace nurvane {
// This tool makes the ready-made planner, so it has none of its own.
QByteArrayView readyMadePlanner() { return {}; }
} // namespace nurvane

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    const QString partial = out + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        nurvane::PlannerDb::buildNewPlanner(partial);
    } catch (const nurvane::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    } catch (const nurvane::DbOpenError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    // Left untouched when nothing changed, so what embeds it is not rebuilt.
    QFile old(out), made(partial);
    if (old.open(QIODevice::ReadOnly) && made.open(QIODevice::ReadOnly) && old.readAll() == made.readAll()) {
        QFile::remove(partial);
        return 0;
    }
    old.close();
    made.close();
    QFile::remove(out);
    if (!QFile::rename(partial, out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
