#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace nurvane {

// One program per planner. Each copy saves whole records from what it
// shows, so a second one on the same file would overwrite the first's
// saves. The planner's lock file is held for the whole run, and a local
// server lets a second start on the same planner ask this one to bring its
// window to the front.
class PlannerGuard : public QObject {
    Q_OBJECT
public:
    explicit PlannerGuard(const QString &plannerPath, QObject *parent = nullptr);
    ~PlannerGuard() override;

    // Takes the planner for this run; a lock left by a program that no
    // longer runs is taken over. False while another program holds it.
    // Where no lock file can be made at all (a folder that cannot be
    // written), the planner is used without one.
    bool acquire();
    // Asks the program that holds the planner to bring its window to the
    // front; true once it has answered that it did.
    bool askToRaise(int timeoutMs = 2000) const;
    // From now on a request of another start runs `raise`.
    void serve(std::function<void()> raise);

    // Beside the planner.
    static QString lockPath(const QString &plannerPath);
    // The same for every start of this user on this planner, however its
    // path was spelled.
    static QString serverName(const QString &plannerPath);

private:
    QString planner_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
};

} // namespace nurvane
