#include "data/backup.h"

#include "data/plannerdb.h"
#include "platform/clock.h"
#include "platform/placefile.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nurvane {

namespace {

// The planner's setting that tells a restore when its backup was made. It
// lives in the copies only: a restore takes it out again.
const QString MadeKey = QStringLiteral("Backup_Made");
const QString Damaged = QStringLiteral("it is damaged or incomplete, perhaps cut short while it was copied.");
// Between two tries at a file another program holds.
constexpr int BusyPauseMs = 50;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

BackupError plannerHeld()
{
    return BackupError(QStringLiteral("another program is using the planner and did not let go of it in time. "
                                      "Close that program and try again."),
                       true);
}

// An engine failure on `db` in plain words.
QString engineWhy(sqlite3 *db, int rc)
{
    const int error = db ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("the disk is full.");
    case SQLITE_READONLY:
        return QStringLiteral("the planner can only be read here, not changed.");
    case SQLITE_IOERR:
        if (error == ENOSPC || error == EDQUOT)
            return QStringLiteral("the disk is full.");
        return QStringLiteral("the disk could not be read or written (%1).")
            .arg(error ? systemText(error) : QString::fromUtf8(sqlite3_errstr(rc)));
    default:
        break;
    }
    const QString engine = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return error ? QStringLiteral("%1 (%2).").arg(engine, systemText(error)) : engine + u'.';
}

// A connection of SQLite's own on a file, for the side of a copy that is
// not the planner.
class RawFile {
public:
    RawFile(const QString &path, int flags)
    {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    }
    ~RawFile() { sqlite3_close_v2(db_); }
    RawFile(const RawFile &) = delete;
    RawFile &operator=(const RawFile &) = delete;
    bool opened() const { return rc_ == SQLITE_OK; }
    sqlite3 *handle() const { return db_; }
    int openResult() const { return rc_; }
    // Closes it now: SQLITE_OK, or why the last writes could not be
    // finished.
    int close()
    {
        const int rc = sqlite3_close(db_);
        if (rc == SQLITE_OK)
            db_ = nullptr;
        return rc;
    }

private:
    sqlite3 *db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Copies every page of `from`'s planner into `to`'s, a step at a time; `to`
// takes them all as one transaction. Time spent waiting for a file another
// program holds is added up and bounded by waitMs: the engine's busy handler
// waits inside a step, a short sleep between steps.
void copyPages(sqlite3 *to, sqlite3 *from, const CopyOptions &options)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw BackupError(engineWhy(to, sqlite3_errcode(to)));
    qint64 waited = 0;
    int rc = SQLITE_OK;
    for (;;) {
        QElapsedTimer step;
        step.start();
        rc = sqlite3_backup_step(backup, options.pagesPerStep);
        if (rc == SQLITE_OK)
            continue;
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        waited += step.elapsed();
        if (waited >= options.waitMs)
            break;
        sqlite3_sleep(BusyPauseMs);
        waited += BusyPauseMs;
    }
    // Finishing an unfinished copy rolls back what `to` took of it.
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        return;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw plannerHeld();
    throw BackupError(engineWhy(sqlite3_system_errno(to) ? to : from, rc));
}

void storeMade(sqlite3 *copy, const QDateTime &madeUtc)
{
    if (!madeUtc.isValid())
        return;
    sqlite3_stmt *st = nullptr;
    // A copy without the Settings table simply has no date; the restore
    // falls back on the file's time.
    if (sqlite3_prepare_v2(copy,
                           "INSERT INTO Settings (Key, Value) VALUES (?, ?) "
                           "ON CONFLICT (Key) DO UPDATE SET Value = excluded.Value",
                           -1, &st, nullptr)
        == SQLITE_OK) {
        const QByteArray key = MadeKey.toUtf8();
        const QByteArray value = madeUtc.toUTC().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
}

// A Qt connection of its own on a file that is not the planner, for the
// planner check and for reading a backup.
class CheckConnection {
public:
    CheckConnection(const QString &path, bool readOnly)
    {
        static QAtomicInt counter;
        name_ = QStringLiteral("nurvane-check-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            problem_ = db.lastError().text();
    }
    ~CheckConnection()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    CheckConnection(const CheckConnection &) = delete;
    CheckConnection &operator=(const CheckConnection &) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    // Why it could not be opened; empty when it is open.
    const QString &problem() const { return problem_; }

private:
    QString name_;
    QString problem_;
};

// What the engine's integrity check found; empty when the file is sound.
QString integrityProblem(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return q.lastError().databaseText();
    QStringList found;
    while (q.next() && found.size() < 3)
        found << q.value(0).toString();
    return found == QStringList{QStringLiteral("ok")} ? QString() : found.join(QStringLiteral("; "));
}

// A finished copy passes the same checks a restore makes.
QString copyProblem(const QString &path)
{
    const CheckConnection c(path, true);
    if (!c.problem().isEmpty())
        return c.problem();
    const PlannerDb::FileCheck check = PlannerDb::checkFile(c.db());
    if (check.verdict != PlannerDb::FileCheck::Verdict::Planner)
        return check.why;
    return integrityProblem(c.db());
}

void removeWithJournal(const QString &path)
{
    QFile::remove(path);
    for (const char *side : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
}

// A database another program kept in write-ahead mode opens with files of
// its own beside it, and would bring that mode into the planner with the
// restored pages. Its copy is marked as an ordinary database instead: what
// the main file holds is complete as of its last checkpoint.
void keepOutOfWriteAheadMode(const QString &copy)
{
    QFile f(copy);
    if (!f.open(QIODevice::ReadWrite))
        return;
    const QByteArray header = f.read(20);
    if (header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) && header[18] == 2
        && header[19] == 2) {
        f.seek(18);
        f.write("\x01\x01", 2);
    }
}

// Removes a file being built, unless it was put in place or never made.
struct PartialFile {
    QString path;
    bool leave = false;
    ~PartialFile()
    {
        if (!leave)
            removeWithJournal(path);
    }
};

std::optional<QString> makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return std::nullopt;
    if (info.exists() || info.isSymLink())
        return QStringLiteral("a file named \"%1\" stands where that folder should be.").arg(info.fileName());
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        return std::nullopt;
    return QStringLiteral("the folder could not be made (%1).").arg(systemText(errno));
}

} // namespace

void backUpPlanner(PlannerDb &db, const QString &target, const QDateTime &madeUtc, const CopyOptions &options)
{
    sqlite3 *planner = db.handle();
    if (!planner)
        throw BackupError(QStringLiteral("the planner is not open."));
    const QFileInfo where(target);
    if (!where.absoluteDir().exists())
        throw BackupError(QStringLiteral("the folder \"%1\" does not exist.").arg(native(where.absolutePath())));
    if (sameFile(target, db.path()))
        throw BackupError(QStringLiteral("that file is your planner itself. Choose another name or folder for the backup."));
    if (where.isDir())
        throw BackupError(QStringLiteral("there is a folder of that name."));
    // A change under way is not the planner as it was.
    if (sqlite3_txn_state(planner, "main") == SQLITE_TXN_WRITE)
        throw BackupError(QStringLiteral("the planner is in the middle of a change."));

    PartialFile partial{uniqueNameBeside(target)};
    // Made here first, for the system's own reason when it cannot be: the
    // engine, refused, tries again to read and reports that instead.
    const int fd = ::open(QFile::encodeName(partial.path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        partial.leave = true;
        throw BackupError(error == ENOSPC || error == EDQUOT
                              ? QStringLiteral("the disk is full.")
                              : QStringLiteral("the folder \"%1\" cannot be written (%2).")
                                    .arg(native(where.absolutePath()), systemText(error)));
    }
    ::close(fd);
    {
        RawFile copy(partial.path, SQLITE_OPEN_READWRITE);
        if (!copy.opened())
            throw BackupError(QStringLiteral("the folder \"%1\" cannot be written (%2).")
                                  .arg(native(where.absolutePath()), QString::fromUtf8(sqlite3_errstr(copy.openResult()))));
        // Nobody uses the copy until it is complete and synced whole; a
        // journal would only leave a second file behind after a crash.
        sqlite3_exec(copy.handle(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        copyPages(copy.handle(), planner, options);
        storeMade(copy.handle(), madeUtc);
        if (const int rc = copy.close(); rc != SQLITE_OK)
            throw BackupError(engineWhy(copy.handle(), rc));
    }
    if (const QString problem = copyProblem(partial.path); !problem.isEmpty())
        throw BackupError(QStringLiteral("the copy did not pass its check (%1).").arg(problem));
    QString why;
    if (!placeReplacing(partial.path, target, &why))
        throw BackupError(why == systemText(ENOSPC) ? QStringLiteral("the disk is full.")
                                                     : QStringLiteral("the copy could not be put in place (%1).").arg(why));
    partial.leave = true;
}

RestoreSource::~RestoreSource()
{
    if (!prepared.isEmpty())
        removeWithJournal(prepared);
}

std::unique_ptr<RestoreSource> prepareRestore(const PlannerDb &db, const QString &file, const CopyOptions &options)
{
    const QFileInfo chosen(file);
    if (!chosen.exists())
        throw BackupError(QStringLiteral("the file does not exist."));
    if (!chosen.isFile())
        throw BackupError(QStringLiteral("it is a folder, not a file."));
    if (sameFile(file, db.path()))
        throw BackupError(QStringLiteral("it is your planner itself."));

    // Everything below works on a copy: checking, bringing up to date and
    // restoring never touch the user's file.
    auto source = std::make_unique<RestoreSource>();
    source->file = file;
    source->prepared = uniqueNameBeside(db.path());
    {
        QFile in(file);
        if (!in.copy(source->prepared))
            throw BackupError(QStringLiteral("it could not be copied beside your planner to be checked (%1).")
                                  .arg(in.errorString()));
    }
    QFile::setPermissions(source->prepared,
                          QFile::permissions(source->prepared) | QFile::ReadOwner | QFile::WriteOwner);
    keepOutOfWriteAheadMode(source->prepared);

    int version = 0;
    {
        const CheckConnection c(source->prepared, true);
        if (!c.problem().isEmpty())
            throw BackupError(QStringLiteral("it could not be opened (%1).").arg(c.problem()));
        using Verdict = PlannerDb::FileCheck::Verdict;
        const PlannerDb::FileCheck check = PlannerDb::checkFile(c.db());
        switch (check.verdict) {
        case Verdict::Planner:
            break;
        case Verdict::InUse:
            throw plannerHeld();
        case Verdict::NotADatabase:
            throw BackupError(QStringLiteral("it is not a database file at all, so it cannot be a Nurvane backup."));
        case Verdict::Damaged:
            throw BackupError(Damaged);
        case Verdict::Foreign:
            throw BackupError(QStringLiteral("it is not a Nurvane planner: %1").arg(check.why));
        }
        if (check.version > PlannerDb::SchemaVersion)
            throw BackupError(QStringLiteral("it was made by a newer version of Nurvane (its layout is version %1; "
                                             "this version knows up to version %2). Restore it with that newer "
                                             "version.")
                                  .arg(check.version)
                                  .arg(PlannerDb::SchemaVersion));
        if (!integrityProblem(c.db()).isEmpty())
            throw BackupError(Damaged);
        version = check.version;
    }
    if (version < PlannerDb::SchemaVersion) {
        try {
            PlannerDb older(source->prepared);
            older.open();
        } catch (const DbOpenError &e) {
            throw BackupError(QStringLiteral("it comes from an older version of Nurvane and could not be brought up "
                                             "to date: %1")
                                  .arg(e.text()));
        } catch (const DbError &e) {
            throw BackupError(QStringLiteral("it comes from an older version of Nurvane and could not be brought up "
                                             "to date: %1")
                                  .arg(e.text()));
        }
    }
    {
        const CheckConnection c(source->prepared, false);
        if (!c.problem().isEmpty())
            throw BackupError(QStringLiteral("it could not be opened (%1).").arg(c.problem()));
        QSqlQuery q(c.db());
        if (q.exec(QStringLiteral("SELECT Value FROM Settings WHERE Key = '%1'").arg(MadeKey)) && q.next())
            source->made = QDateTime::fromString(q.value(0).toString(), Qt::ISODate);
        if (!q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Appointments), (SELECT COUNT(*) FROM Shower), "
                                   "(SELECT COUNT(*) FROM Notes)"))
            || !q.next())
            throw BackupError(QStringLiteral("it could not be read (%1).").arg(q.lastError().databaseText()));
        source->appointments = q.value(0).toLongLong();
        source->guests = q.value(1).toLongLong();
        source->notes = q.value(2).toLongLong();
        // The restored planner is no backup: a later copy of it made by hand
        // must not carry this one's date.
        if (!q.exec(QStringLiteral("DELETE FROM Settings WHERE Key = '%1'").arg(MadeKey)))
            throw BackupError(QStringLiteral("it could not be prepared (%1).").arg(q.lastError().databaseText()));
    }
    if (!source->made.isValid())
        source->made = chosen.lastModified();
    source->made = source->made.toLocalTime();
    return source;
}

void restorePlanner(PlannerDb &db, const RestoreSource &source, const CopyOptions &options)
{
    sqlite3 *planner = db.handle();
    if (!planner)
        throw BackupError(QStringLiteral("the planner is not open."));
    if (sqlite3_txn_state(planner, "main") != SQLITE_TXN_NONE)
        throw BackupError(QStringLiteral("the planner is in the middle of a change."));
    RawFile from(source.prepared, SQLITE_OPEN_READONLY);
    if (!from.opened())
        throw BackupError(QStringLiteral("the checked copy of the backup could not be opened (%1).")
                              .arg(QString::fromUtf8(sqlite3_errstr(from.openResult()))));
    copyPages(planner, from.handle(), options);
}

QString backupDateText(const QDateTime &made)
{
    return QLocale().toString(made.date(), QStringLiteral("d MMMM yyyy"));
}

SafetyCopies::SafetyCopies(PlannerDb &db, const Clock &clock, CopyOptions options)
    : db_(db), clock_(clock), options_(options)
{
}

QString SafetyCopies::folder() const
{
    return QFileInfo(db_.path()).absolutePath() + QStringLiteral("/Backups");
}

QString SafetyCopies::dailyName(QDate day)
{
    return QStringLiteral("Nurvane %1.mdb").arg(day.toString(Qt::ISODate));
}

bool SafetyCopies::due() const
{
    const QDate today = clock_.today();
    return tried_ != today && !QFileInfo::exists(folder() + u'/' + dailyName(today));
}

std::optional<QString> SafetyCopies::makeToday(bool *heldByAnother)
{
    if (heldByAnother)
        *heldByAnother = false;
    if (!due())
        return std::nullopt;
    const QDate today = clock_.today();
    tried_ = today;
    try {
        if (const auto why = makeFolder(folder()))
            return why;
        backUpPlanner(db_, folder() + u'/' + dailyName(today), clock_.nowUtc(), options_);
        keepNewest();
    } catch (const BackupError &e) {
        if (e.heldByAnother()) {
            tried_ = QDate();
            if (heldByAnother)
                *heldByAnother = true;
        }
        return e.why();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

void SafetyCopies::keepNewest() const
{
    static const QRegularExpression daily(QStringLiteral("^Nurvane (\\d{4}-\\d{2}-\\d{2})\\.mdb$"));
    QList<std::pair<QDate, QString>> copies;
    const QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        const QRegularExpressionMatch m = daily.match(name);
        const QDate day = m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
        if (day.isValid())
            copies.append({day, name});
    }
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = Kept; i < copies.size(); ++i)
        QFile::remove(dir.filePath(copies[i].second));
}

QString SafetyCopies::beforeRestorePath() const
{
    const QString stem = QStringLiteral("Nurvane before restore %1")
                             .arg(clock_.nowUtc().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    QString path = folder() + QStringLiteral("/%1.mdb").arg(stem);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder() + QStringLiteral("/%1 (%2).mdb").arg(stem).arg(n);
    return path;
}

void SafetyCopies::copyBeforeRestore(const QString &path)
{
    if (const auto why = makeFolder(folder()))
        throw BackupError(*why);
    backUpPlanner(db_, path, clock_.nowUtc(), options_);
}

} // namespace nurvane
