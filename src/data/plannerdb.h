#pragma once
#include "data/dberror.h"

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace nurvane {

enum class ColumnKind { Text, YesNo, Date, Time };

// The one connection to the planner database "Nurvane.mdb" for the whole run.
// Every statement that takes outside text binds it as a parameter; typed
// dates and times are turned into their stored form here, where a text that
// is not one fails with ErrConversion.
class PlannerDb {
public:
    // The newest schema this program knows (PRAGMA user_version); an older
    // planner is brought up to it when opened.
    static constexpr int SchemaVersion = 4;
    static inline const QString FileName = QStringLiteral("Nurvane.mdb");

    struct Options {
        bool readOnly = false;
        // How long a file another program holds is waited for.
        int busyTimeoutMs = 3000;
        // Runs when a new file has been built, just before it is put in
        // place (lets a test make another planner appear at that moment).
        std::function<void()> beforePlacing;
        // Runs after each upgrade step, inside the upgrade's transaction
        // (lets a test make the upgrade fail half-way).
        std::function<void(int version)> afterUpgradeStep;
    };

    // Told of every change to the planner: `beforeWrite` just before the
    // first statement that writes (inside its transaction, before anything
    // is written), `afterCommit` once the change is stored. Neither runs for
    // the writes it makes itself.
    struct WriteObserver {
        std::function<void()> beforeWrite;
        std::function<void()> afterCommit;
    };

    // column name -> value: a QString for text, date and time columns (as
    // typed), a bool for yes/no columns.
    using Values = QList<QPair<QString, QVariant>>;

    explicit PlannerDb(const QString &path, Options options);
    explicit PlannerDb(const QString &path) : PlannerDb(path, Options{}) {}
    ~PlannerDb();
    PlannerDb(const PlannerDb &) = delete;
    PlannerDb &operator=(const PlannerDb &) = delete;

    // Opens the file, creating it with the reference data when it is missing,
    // and brings an older planner up to the newest schema in one transaction.
    // A file that is not a planner database is left exactly as it is, and so
    // is the structure of one made by a newer program.
    void open();
    // The connection under the Qt driver, for what the driver does not offer
    // (the same SQLite library, so the online backup and the long lists'
    // reads work on it); none while closed.
    sqlite3 *handle() const;
    // False when the open connection can only read the file (the file or
    // its folder refused writing, or it was opened to read only).
    bool canWrite() const;
    // The schema version the open file carries.
    int fileVersion() const { return fileVersion_; }
    // The file was made by a newer Nurvane: it is used as it is.
    bool madeByNewerProgram() const { return fileVersion_ > SchemaVersion; }
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }
    bool isOpen() const;
    const QString &path() const { return path_; }
    QSqlDatabase database() const;

    // Commits when it ends, on every path; a nested one joins the outer one.
    class Transaction {
    public:
        explicit Transaction(PlannerDb &db);
        ~Transaction();
        void commit();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
    private:
        PlannerDb &db_;
        bool owner_ = false;
    };

    // Rows read into plain values; the statement is finished on return.
    QList<QSqlRecord> select(const QString &sql, const QVariantList &binds = {}) const;
    // Long lists: each row handed over straight off the statement, with no
    // copy of it kept.
    void forEachRow(const QString &sql, const QVariantList &binds,
                    const std::function<void(const QSqlQuery &)> &row) const;
    // One row of a long list, read straight off the engine.
    class ListRow {
    public:
        // No value gives the null text.
        QString text(int column) const;
        // The text as the engine keeps it, UTF-8; empty for no value.
        QByteArrayView utf8(int column) const;
        qint64 number(int column) const;
    private:
        friend class PlannerDb;
        explicit ListRow(sqlite3_stmt *statement) : statement_(statement) {}
        sqlite3_stmt *statement_;
    };
    // Lists of thousands of rows: the engine's own interface on this
    // connection, as the driver's value and record copies would cost more
    // than the reading itself.
    void forEachListRow(const QString &sql, const QVariantList &binds,
                        const std::function<void(const ListRow &)> &row) const;
    // Runs a statement that returns no rows; the number of rows it changed.
    int execute(const QString &sql, const QVariantList &binds = {});

    void addRow(const QString &table, const Values &values);
    // Edits the first row (by rowid) whose columns equal `where`, or the
    // table's first row when `where` is empty. False when none matches.
    bool editFirstRow(const QString &table, const Values &values, const Values &where = {});
    int deleteRows(const QString &table, const Values &where);
    qint64 rowCount(const QString &table) const;

    // The program's settings kept in the planner; an unset key reads as the
    // empty text.
    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    // A typed value in the column's stored form: dates and times become ISO
    // text (an empty text becomes no value), yes/no becomes 0 or 1.
    static QVariant storedValue(const QString &column, const QVariant &value);
    static ColumnKind kindOf(const QString &column);
    // A stored value as the page shows it; no value gives the empty text.
    static QString text(const QSqlRecord &row, const QString &column);
    static QString shownText(const QString &column, const QVariant &value);
    static bool yes(const QSqlRecord &row, const QString &column);

    // What the planner check finds in an open file: the check that refuses
    // foreign files at start-up, also used on backups.
    struct FileCheck {
        enum class Verdict { Planner, InUse, NotADatabase, Damaged, Foreign };
        Verdict verdict = Verdict::Planner;
        // The schema version of a planner.
        int version = 0;
        // Why it is no planner, in plain words ("it holds no planner tables.").
        QString why;
    };
    // Only reads: a foreign file does not change by a single byte.
    static FileCheck checkFile(const QSqlDatabase &db);

    // The engine's failure in plain words, with its number.
    static DbError errorFrom(const QSqlError &error, const QString &path);
    // Another program holds the file: what the user is told at start-up.
    static QString inUseText(const QString &path);

    // Makes a complete new planner at `path`, where no file stands yet: the
    // layout, the reference rows and every upgrade step, compacted. Run when
    // the program is built; the program writes out the file it made.
    static void buildNewPlanner(const QString &path);

private:
    friend class Transaction;
    void create();
    // The file's schema version; throws DbOpenError for a foreign file.
    int verifyPlannerFile();
    void upgrade(int from);
    void runUpgradeSteps(int from);
    // The engine's failure as the user is told it; a failure of the disk
    // marks the connection to be reopened and checked before its next use.
    DbError failure(const QSqlError &error) const;
    void ensureTrusted();
    // Runs the observer's hooks around a writing statement.
    void aboutToWrite();
    void changeStored();
    void openConnection(const QString &file, bool readOnly);
    // With `indexes`, CREATE INDEX statements are handed back, not run.
    void runScript(const QString &script, QStringList *indexes = nullptr);

    QString path_;
    Options options_;
    QString connection_;
    int transactionDepth_ = 0;
    int fileVersion_ = 0;
    WriteObserver observer_;
    bool writtenInTransaction_ = false;
    bool inObserver_ = false;
    mutable bool suspect_ = false;
};

// The file buildNewPlanner() made when the program was built.
QByteArrayView readyMadePlanner();

// Copies the file `from` to `to` exactly, unless a file already stands at
// `to` (another copy of the program was quicker). True when this run put the
// copy in place; DbOpenError when it could not be made.
bool copyPlannerFile(const QString &from, const QString &to);

} // namespace nurvane
