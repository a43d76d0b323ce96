#pragma once
#include <QList>

namespace nurvane {

class PlannerDb;

// One step takes a planner from version `toVersion - 1` to `toVersion`. It
// runs inside the transaction of the whole upgrade, so a failing step leaves
// the file as it was.
struct UpgradeStep {
    int toVersion;
    void (*run)(PlannerDb &db);
};

// Every step in order; the last one's version is the newest schema.
const QList<UpgradeStep> &upgradeSteps();

} // namespace nurvane
