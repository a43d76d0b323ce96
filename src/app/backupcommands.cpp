#include "app/backupcommands.h"

#include "data/plannerdb.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/platform.h"

#include <QDir>
#include <QTimer>

namespace nurvane {

namespace {

const QString PlannerFiles = QStringLiteral("Nurvane planners (*.mdb)");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString counted(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

BackupCommands::BackupCommands(Platform &platform, PlannerDb &db, std::function<void()> restored, QObject *parent)
    : QObject(parent), platform_(platform), db_(db), restored_(std::move(restored)),
      safety_(db, *platform.clock, options())
{
}

CopyOptions BackupCommands::options() const
{
    CopyOptions o;
    o.waitMs = platform_.databaseBusyTimeoutMs;
    return o;
}

void BackupCommands::BackUpPlanner()
{
    Dialogs &dialogs = *platform_.dialogs;
    const QString suggested =
        QDir(platform_.documentsFolder)
            .filePath(QStringLiteral("Nurvane backup %1.mdb").arg(platform_.clock->today().toString(Qt::ISODate)));
    const QString target =
        askFileToWrite(dialogs, QStringLiteral("Back Up Planner"), suggested, PlannerFiles, QStringLiteral(".mdb"));
    if (target.isEmpty())
        return;
    try {
        const BusyPointer busy(dialogs);
        backUpPlanner(db_, target, platform_.clock->nowUtc(), options());
    } catch (const BackupError &e) {
        dialogs.message(QStringLiteral("Your planner could not be backed up to \"%1\": %2 Nothing there has been "
                                       "written or changed.")
                            .arg(native(target), e.why()),
                        MsgIcon::Stop);
        return;
    }
    dialogs.message(QStringLiteral("Your planner has been backed up to \"%1\".").arg(native(target)),
                    MsgIcon::Information);
}

void BackupCommands::RestoreFromBackup()
{
    Dialogs &dialogs = *platform_.dialogs;
    const QString file = dialogs.openFileName(QStringLiteral("Restore From Backup"), platform_.documentsFolder,
                                              PlannerFiles + QStringLiteral(";;All files (*)"));
    if (file.isEmpty())
        return;
    std::unique_ptr<RestoreSource> source;
    try {
        const BusyPointer busy(dialogs);
        source = prepareRestore(db_, file, options());
    } catch (const BackupError &e) {
        dialogs.message(QStringLiteral("\"%1\" cannot be restored: %2 Your planner has not been changed.")
                            .arg(native(file), e.why()),
                        MsgIcon::Stop);
        return;
    }
    const QString made = backupDateText(source->made);
    const QString keptAs = safety_.beforeRestorePath();
    if (!dialogs.question(QStringLiteral("Replace your planner with the backup of %1 (%2, %3, %4)? Your current "
                                         "planner is kept as \"%5\".")
                              .arg(made, counted(source->appointments, "appointment", "appointments"),
                                   counted(source->guests, "guest", "guests"), counted(source->notes, "note", "notes"),
                                   native(keptAs))))
        return;
    try {
        const BusyPointer busy(dialogs);
        safety_.copyBeforeRestore(keptAs);
    } catch (const BackupError &e) {
        dialogs.message(QStringLiteral("Your planner has not been replaced, because it could not first be kept as "
                                       "\"%1\": %2")
                            .arg(native(keptAs), e.why()),
                        MsgIcon::Stop);
        return;
    }
    try {
        const BusyPointer busy(dialogs);
        restorePlanner(db_, *source, options());
    } catch (const BackupError &e) {
        dialogs.message(QStringLiteral("The backup could not be restored: %1 Your planner has not been changed.")
                            .arg(e.why()),
                        MsgIcon::Stop);
        return;
    }
    source.reset();
    if (restored_)
        restored_();
    dialogs.message(QStringLiteral("Your planner has been restored from the backup of %1. The planner you had "
                                   "before is kept as \"%2\".")
                        .arg(made, native(keptAs)),
                    MsgIcon::Information);
}

void BackupCommands::beforeWrite()
{
    // A blink of the pointer on the day's first save would only puzzle.
    bool held = false;
    const std::optional<QString> failed = safety_.makeToday(&held);
    if (!failed || held || safetyFailureTold_)
        return;
    safetyFailureTold_ = true;
    const QString text = QStringLiteral("Nurvane could not make today's safety copy of your planner in \"%1\": %2 "
                                        "Your change has been saved all the same.")
                             .arg(native(safety_.folder()), *failed);
    // Told once the change is done: a message box must not wait in the
    // middle of it.
    QTimer::singleShot(0, this, [this, text] { platform_.dialogs->message(text, MsgIcon::Warning); });
}

} // namespace nurvane
