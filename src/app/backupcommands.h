#pragma once
#include "data/backup.h"

#include <QObject>
#include <functional>

namespace nurvane {

class PlannerDb;
struct Platform;

// "&Back Up Planner...", "&Restore From Backup..." and the daily safety
// copy: what the user is asked and told around the copies.
class BackupCommands : public QObject {
    Q_OBJECT
public:
    // `restored` shows the restored planner on every page.
    BackupCommands(Platform &platform, PlannerDb &db, std::function<void()> restored, QObject *parent);

    void BackUpPlanner();
    void RestoreFromBackup();
    // Just before the first write of a change: today's safety copy when it
    // is due. A failure is told once a run, after the change, and never
    // stops it.
    void beforeWrite();

    SafetyCopies &safetyCopies() { return safety_; }

private:
    CopyOptions options() const;
    Platform &platform_;
    PlannerDb &db_;
    std::function<void()> restored_;
    SafetyCopies safety_;
    bool safetyFailureTold_ = false;
};

} // namespace nurvane
