#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace nurvane {

class Clock;
class PlannerDb;

// A backup or a restore that could not be done. `why` says what failed in
// plain words, as the end of a sentence ("the disk is full.").
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &why, bool heldByAnother = false)
        : std::runtime_error(why.toStdString()), why_(why), heldByAnother_(heldByAnother) {}
    const QString &why() const { return why_; }
    // Another program held the planner past the wait: a moment later it
    // may work.
    bool heldByAnother() const { return heldByAnother_; }
private:
    QString why_;
    bool heldByAnother_;
};

struct CopyOptions {
    // How long, in all, a planner another program holds is waited for.
    int waitMs = 3000;
    // Pages copied in one step; between steps another program may use the
    // file.
    int pagesPerStep = 1024;
};

// Writes a consistent copy of the open planner to `target` with SQLite's
// online backup: built beside it under a temporary name, checked, synced
// and put in place in one step, so `target` is either the whole checked copy
// or what stood there before. `madeUtc` is stored in the copy: the date a
// restore names. Reads only what is committed; refused in the middle of a
// change.
void backUpPlanner(PlannerDb &db, const QString &target, const QDateTime &madeUtc, const CopyOptions &options = {});

// A backup checked and made ready to restore: a copy of the user's file
// beside the planner, at the newest layout. The copy goes when this does.
class RestoreSource {
public:
    RestoreSource() = default;
    ~RestoreSource();
    RestoreSource(const RestoreSource &) = delete;
    RestoreSource &operator=(const RestoreSource &) = delete;
    // What the user chose; never changed.
    QString file;
    // The copy that is restored.
    QString prepared;
    // When the backup was made: the time stored in it, else the file's
    // modification time (a copy made by hand).
    QDateTime made;
    qint64 appointments = 0, guests = 0, notes = 0;
};

// Checks that `file` is a planner this program can restore: the planner
// check of start-up, then the engine's integrity check. A newer layout is
// refused; an older one is brought up to date on the copy only.
std::unique_ptr<RestoreSource> prepareRestore(const PlannerDb &db, const QString &file,
                                              const CopyOptions &options = {});

// Replaces the open planner's content with the prepared backup in one
// transaction of the planner's own connection: a failure, or the program
// ending half-way, leaves the planner as it was.
void restorePlanner(PlannerDb &db, const RestoreSource &source, const CopyOptions &options = {});

// The date a backup is named by: "3 March 2027".
QString backupDateText(const QDateTime &made);

// The automatic safety copies: "Nurvane YYYY-MM-DD.mdb" in the folder
// "Backups" beside the planner, one a day, the newest `Kept` of them kept.
class SafetyCopies {
public:
    static constexpr int Kept = 14;
    SafetyCopies(PlannerDb &db, const Clock &clock, CopyOptions options);
    QString folder() const;
    static QString dailyName(QDate day);
    // Today's copy is still to be made: not tried yet in this run, and no
    // file of today's name there.
    bool due() const;
    // Copies the planner as it was before today's first change, then lets
    // the oldest daily copies go. Tried once a day, and again at the next
    // change while another program held the planner (`heldByAnother`: that
    // change meets the same wall and says so itself). Never throws: the
    // reason it failed, if it did.
    std::optional<QString> makeToday(bool *heldByAnother = nullptr);
    // Where the planner is kept before a restore replaces it: a name no
    // file has yet.
    QString beforeRestorePath() const;
    void copyBeforeRestore(const QString &path);

private:
    void keepNewest() const;
    PlannerDb &db_;
    const Clock &clock_;
    CopyOptions options_;
    QDate tried_;
};

} // namespace nurvane
