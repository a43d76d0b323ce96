#pragma once
#include "timers/timerwindow.h"

namespace nurvane {

// The window "KickCounter": a session counts the baby's movements, each one
// stored at once, and ends by itself at the tenth; past sessions are listed.
class KickCounter : public TimerWindow {
    Q_OBJECT
public:
    explicit KickCounter(PageContext &ctx);

    void StartSession();
    void Movement();
    void StopSession();
    bool isCounting() const { return running_.isValid(); }

    QPushButton *cmdStart, *cmdMovement, *cmdStop, *cmdClose;
    QLabel *lblElapsed, *lblCount, *lblStatus, *lblList, *lblGuidance;
    QTreeWidget *lstSessions;

    static inline const QString Guidance =
        QStringLiteral("If you notice fewer movements than usual, contact your care provider.");

protected:
    void load() override;
    void mainAction() override;
    int ticked() override;
    QWidget *startingFocus() const override;

private:
    void ended(bool byItself);
    qint64 newestId() const;
    void showState(bool tell);
    QStringList lineTexts(const KickSession &s) const;

    QList<KickSession> sessions_; // newest first; the first may be going on
    RunningSpan running_;
    bool endedByItself_ = false;
};

} // namespace nurvane
