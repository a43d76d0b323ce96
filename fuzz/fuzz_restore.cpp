// Any bytes chosen as a backup to restore: never a crash, never a change to
// the chosen file or to the open planner, and a refusal that says why.
#include "data/backup.h"
#include "data/plannerdb.h"
#include "fuzz/fuzzcheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray hashOf(const QString &path) { return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1); }

struct Planner {
    QTemporaryDir dir;
    std::unique_ptr<nurvane::PlannerDb> db;
    QString path;
    Planner()
    {
        path = dir.filePath(QStringLiteral("planner/") + nurvane::PlannerDb::FileName);
        QDir().mkpath(dir.filePath(QStringLiteral("planner")));
        {
            // A small planner: the reference rows are not what is tried here.
            nurvane::PlannerDb made(path);
            made.open();
            made.execute(QStringLiteral("DELETE FROM Baby_Name"));
            made.execute(QStringLiteral("DELETE FROM Tips WHERE Tip NOT LIKE 'Tab %'"));
            made.execute(QStringLiteral("VACUUM"));
        }
        nurvane::PlannerDb::Options options;
        options.busyTimeoutMs = 0;
        db = std::make_unique<nurvane::PlannerDb>(path, options);
        db->open();
    }
};

} // namespace

FUZZ_WITH_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    static Planner planner;
    static const QByteArray plannerBefore = hashOf(planner.path);
    const QString chosen = planner.dir.filePath(QStringLiteral("chosen.mdb"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!writeFileBytes(chosen, bytes))
        return 0;
    try {
        CopyOptions options;
        options.waitMs = 0;
        const std::unique_ptr<RestoreSource> source = prepareRestore(*planner.db, chosen, options);
        FUZZ_CHECK(source && QFile::exists(source->prepared), chosen);
        FUZZ_CHECK(source->appointments >= 0 && source->guests >= 0 && source->notes >= 0, chosen);
        (void)backupDateText(source->made);
    } catch (const BackupError &e) {
        FUZZ_CHECK(!e.why().trimmed().isEmpty(), chosen);
    }
    // The user has not said yes: neither file has changed, and nothing of
    // the check is left beside the planner.
    FUZZ_CHECK(fileBytes(chosen) == bytes, QStringLiteral("the chosen file changed"));
    FUZZ_CHECK(hashOf(planner.path) == plannerBefore, QStringLiteral("the planner changed"));
    const QStringList left = QDir(planner.dir.filePath(QStringLiteral("planner"))).entryList(QDir::Files | QDir::Hidden);
    FUZZ_CHECK(left == QStringList{PlannerDb::FileName}, left.join(u' '));
    return 0;
}
