#include "data/plannerdb.h"

#include "data/referencedata.h"
#include "data/schemaupgrade.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/placefile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace nurvane {

namespace {

const QStringList PlannerTables = {
    QStringLiteral("General_Info"), QStringLiteral("Baby_Name"), QStringLiteral("Chosen_Names"),
    QStringLiteral("Appointments"), QStringLiteral("Shower"), QStringLiteral("Wish_List"),
    QStringLiteral("Baby_Items"), QStringLiteral("Equipment"), QStringLiteral("Notes"),
    QStringLiteral("Tips"),
};

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("nurvane-planner-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString spaced(QString column)
{
    return column.replace(u'_', u' ');
}

// "NOT NULL constraint failed: Appointments.Appointment_Date" -> "Appointment_Date"
QString constrainedColumn(const QString &engineText)
{
    const qsizetype colon = engineText.indexOf(u':');
    if (colon < 0)
        return {};
    QString col = engineText.mid(colon + 1).trimmed();
    const qsizetype comma = col.indexOf(u',');
    if (comma >= 0)
        col = col.left(comma);
    const qsizetype dot = col.lastIndexOf(u'.');
    return dot >= 0 ? col.mid(dot + 1) : col;
}

// SQLITE_BUSY or SQLITE_LOCKED, also as extended codes: another connection
// held the file past the busy timeout.
bool heldByAnother(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

void bindAll(QSqlQuery &q, const QVariantList &binds)
{
    for (const QVariant &v : binds)
        q.addBindValue(v);
}

} // namespace

PlannerDb::PlannerDb(const QString &path, Options options)
    : path_(path), options_(options), connection_(nextConnectionName())
{
}

PlannerDb::~PlannerDb()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            if (db.isOpen()) {
                if (transactionDepth_ > 0)
                    db.commit();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

QSqlDatabase PlannerDb::database() const
{
    return QSqlDatabase::database(connection_, false);
}

bool PlannerDb::isOpen() const
{
    return QSqlDatabase::contains(connection_) && database().isOpen();
}

void PlannerDb::openConnection(const QString &file, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::contains(connection_)
                          ? QSqlDatabase::database(connection_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(file);
    // A second copy of the program waits a moment instead of failing.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        throw DbOpenError(QStringLiteral("The planner database \"%1\" could not be opened: %2")
                              .arg(QDir::toNativeSeparators(file), db.lastError().text()));
}

namespace {

// Planners being built are named after the file with the builder's process
// id; one whose builder no longer runs was left by a failed or killed start.
void removeAbandonedBuilds(const QString &path)
{
    const QFileInfo planner(path);
    static const QRegularExpression partial(QStringLiteral("^%1\\.(\\d+)-[0-9a-z]+\\.new$")
                                                .arg(QRegularExpression::escape(PlannerDb::FileName)));
    const QDir folder = planner.absoluteDir();
    for (const QString &name : folder.entryList({PlannerDb::FileName + QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = partial.match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = m.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == QCoreApplication::applicationPid())
            continue;
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

sqlite3 *PlannerDb::handle() const
{
    const QSqlDatabase db = database();
    const QVariant v = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool PlannerDb::canWrite() const
{
    sqlite3 *db = handle();
    return db && sqlite3_db_readonly(db, "main") == 0;
}

void PlannerDb::open()
{
    // Opening writes only the planner's own structure; nobody watching the
    // user's changes is told of it.
    struct Quiet {
        PlannerDb &db;
        WriteObserver saved = std::exchange(db.observer_, {});
        ~Quiet() { db.observer_ = std::move(saved); }
    } quiet{*this};
    const QFileInfo info(path_);
    if (!options_.readOnly)
        removeAbandonedBuilds(path_);
    if (!info.exists()) {
        if (options_.readOnly)
            throw DbOpenError(QStringLiteral("The planner database \"%1\" does not exist.")
                                  .arg(QDir::toNativeSeparators(path_)));
        create();
    }
    if (info.exists() && !info.isFile())
        throw DbOpenError(QStringLiteral("The planner database \"%1\" could not be opened: it is a folder, not a file.")
                              .arg(QDir::toNativeSeparators(path_)));
    openConnection(path_, options_.readOnly);
    fileVersion_ = verifyPlannerFile();
    if (fileVersion_ < SchemaVersion && !options_.readOnly)
        upgrade(fileVersion_);
}

void PlannerDb::upgrade(int from)
{
    QSqlDatabase d = database();
    const auto fail = [&](const QString &why) {
        d.rollback();
        d.close();
        throw DbOpenError(QStringLiteral("The planner database \"%1\" could not be brought up to date for this "
                                         "version of Nurvane: %2 It has been left exactly as it was.")
                              .arg(QDir::toNativeSeparators(path_), why));
    };
    if (!d.transaction()) {
        const DbError e = errorFrom(d.lastError(), path_);
        if (e.number() == ErrLocked) {
            d.close();
            throw DbOpenError(inUseText(path_));
        }
        fail(e.text());
    }
    try {
        runUpgradeSteps(from);
        if (!d.commit())
            throw errorFrom(d.lastError(), path_);
    } catch (const DbError &e) {
        if (e.number() == ErrLocked) {
            d.rollback();
            d.close();
            throw DbOpenError(inUseText(path_));
        }
        fail(e.text());
    }
    fileVersion_ = SchemaVersion;
}

void PlannerDb::runUpgradeSteps(int from)
{
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.toVersion <= from)
            continue;
        step.run(*this);
        if (options_.afterUpgradeStep)
            options_.afterUpgradeStep(step.toVersion);
    }
    execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
}

int PlannerDb::verifyPlannerFile()
{
    const FileCheck check = checkFile(database());
    if (check.verdict == FileCheck::Verdict::Planner)
        return check.version;
    database().close();
    if (check.verdict == FileCheck::Verdict::InUse)
        throw DbOpenError(inUseText(path_));
    throw DbOpenError(QStringLiteral("The file \"%1\" could not be opened as the planner database: %2 "
                                     "It has been left exactly as it is. Move it elsewhere or rename it, "
                                     "and Nurvane will start a new planner database.")
                          .arg(QDir::toNativeSeparators(path_), check.why));
}

PlannerDb::FileCheck PlannerDb::checkFile(const QSqlDatabase &db)
{
    using Verdict = FileCheck::Verdict;
    QSet<QString> tables;
    int version = -1;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            if (heldByAnother(q.lastError()))
                return {Verdict::InUse, 0, {}};
            // SQLITE_CORRUPT: a planner's beginning, but not the rest of it.
            const bool damaged = (q.lastError().nativeErrorCode().toInt() & 0xff) == 11;
            return {damaged ? Verdict::Damaged : Verdict::NotADatabase, 0,
                    QStringLiteral("it is not a planner database (%1).").arg(q.lastError().databaseText())};
        }
        while (q.next())
            tables.insert(q.value(0).toString().toLower());
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
            version = q.value(0).toInt();
    }
    QStringList missing;
    for (const QString &t : PlannerTables)
        if (!tables.contains(t.toLower()))
            missing << t;
    if (!missing.isEmpty())
        return {Verdict::Foreign, 0,
                tables.isEmpty() ? QStringLiteral("it holds no planner tables.")
                                 : QStringLiteral("it is a database of another kind (missing the tables %1).")
                                       .arg(missing.join(QStringLiteral(", ")))};
    // Files from before the schema carried a version are the first one.
    return {Verdict::Planner, qMax(version, 1), {}};
}

void PlannerDb::runScript(const QString &script, QStringList *indexes)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            if (indexes && current.trimmed().startsWith(QStringLiteral("CREATE INDEX"), Qt::CaseInsensitive))
                *indexes << current;
            else
                statements << current;
            current.clear();
        }
    }
    QSqlQuery q(database());
    for (const QString &s : statements)
        if (!q.exec(s))
            throw failure(q.lastError());
}

void PlannerDb::buildNewPlanner(const QString &path)
{
    ensureReferenceResources();
    PlannerDb db(path);
    db.openConnection(path, false);
    // A file nobody uses until it is complete needs no journal and no
    // syncing on the way.
    db.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    QFile schema(QStringLiteral(":/data/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw DbError(ErrOther, QStringLiteral("the program's database layout is missing."));
    {
        Transaction t(db);
        // Indexes are built once over the loaded rows, not row by row.
        QStringList indexes;
        db.runScript(QString::fromUtf8(schema.readAll()), &indexes);
        loadReferenceData(db, parseTips(shippedTips()), parseNames(shippedNames()));
        db.runScript(indexes.join(QString()));
        // A new planner is the first version brought up to the newest,
        // so each table is defined in one place.
        db.runUpgradeSteps(1);
        t.commit();
    }
    // Shipped compacted: every page full, none free.
    db.execute(QStringLiteral("VACUUM"));
    db.database().close();
}

void PlannerDb::create()
{
    // Written aside under a name of its own and moved into place, so a crash
    // never leaves a half-made planner database that would then be refused,
    // and two copies starting at once never touch each other's file.
    const QString partial = uniqueNameBeside(path_);
    const auto fail = [&](const QString &why) {
        QFile::remove(partial);
        throw DbOpenError(QStringLiteral("A new planner database could not be created at \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path_), why));
    };
    // The program ships the new planner ready-made, built by
    // buildNewPlanner() when the program was built.
    const QByteArrayView made = readyMadePlanner();
    if (made.isEmpty())
        fail(QStringLiteral("the program's new planner is missing."));
    {
        QFile out(partial);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            fail(out.errorString());
        // A write cut short (a full disk) is followed by one that says why.
        for (qint64 at = 0; at < made.size();) {
            const qint64 written = out.write(made.data() + at, made.size() - at);
            if (written <= 0) {
                const QString why = out.errorString();
                out.close();
                fail(why);
            }
            at += written;
        }
        out.close();
        if (out.error() != QFileDevice::NoError)
            fail(out.errorString());
    }
    if (!syncFileToDisk(partial))
        fail(QStringLiteral("it could not be written to the disk."));

    if (options_.beforePlacing)
        options_.beforePlacing();
    QString why;
    switch (placeWithoutReplacing(partial, path_, &why)) {
    case Placement::Placed:
        return;
    case Placement::TargetExists:
        // Another copy of the program made it first: that one is used.
        QFile::remove(partial);
        return;
    case Placement::Failed:
        fail(QStringLiteral("the file could not be put in place (%1).").arg(why));
    }
}

bool copyPlannerFile(const QString &from, const QString &to)
{
    const QString partial = uniqueNameBeside(to);
    const auto fail = [&](const QString &why) {
        QFile::remove(partial);
        throw DbOpenError(QStringLiteral("The planner database \"%1\" could not be copied to \"%2\": %3")
                              .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), why));
    };
    QFile source(from);
    if (!source.copy(partial))
        fail(source.errorString());
    // The copy keeps the original's modes, which in a folder nobody may
    // write are often read-only; the user's own copy must take their edits.
    QFile::setPermissions(partial, QFile::permissions(partial) | QFile::ReadOwner | QFile::WriteOwner);
    if (!syncFileToDisk(partial))
        fail(QStringLiteral("the copy could not be written to the disk."));
    QString why;
    switch (placeWithoutReplacing(partial, to, &why)) {
    case Placement::Placed:
        return true;
    case Placement::TargetExists:
        QFile::remove(partial);
        return false;
    case Placement::Failed:
        fail(why);
    }
    return false;
}

PlannerDb::Transaction::Transaction(PlannerDb &db) : db_(db)
{
    if (db_.transactionDepth_ == 0)
        db_.ensureTrusted();
    if (db_.transactionDepth_++ == 0) {
        owner_ = true;
        QSqlDatabase d = db_.database();
        if (!d.transaction()) {
            db_.transactionDepth_ = 0;
            owner_ = false;
            throw db_.failure(d.lastError());
        }
    }
}

void PlannerDb::Transaction::commit()
{
    if (!owner_)
        return;
    owner_ = false;
    db_.transactionDepth_ = 0;
    QSqlDatabase d = db_.database();
    if (!d.commit()) {
        const DbError e = db_.failure(d.lastError());
        // Never leave a transaction open behind a failure.
        d.rollback();
        db_.writtenInTransaction_ = false;
        throw e;
    }
    db_.changeStored();
}

PlannerDb::Transaction::~Transaction()
{
    if (owner_) {
        owner_ = false;
        db_.transactionDepth_ = 0;
        QSqlDatabase d = db_.database();
        if (d.commit()) {
            db_.changeStored();
        } else {
            db_.failure(d.lastError());
            d.rollback();
            db_.writtenInTransaction_ = false;
        }
    } else if (db_.transactionDepth_ > 0) {
        --db_.transactionDepth_;
    }
}

QList<QSqlRecord> PlannerDb::select(const QString &sql, const QVariantList &binds) const
{
    QList<QSqlRecord> rows;
    forEachRow(sql, binds, [&rows](const QSqlQuery &q) { rows.append(q.record()); });
    return rows;
}

int PlannerDb::execute(const QString &sql, const QVariantList &binds)
{
    if (transactionDepth_ == 0)
        ensureTrusted();
    aboutToWrite();
    int changed = 0;
    {
        QSqlQuery q(database());
        if (!q.prepare(sql))
            throw failure(q.lastError());
        bindAll(q, binds);
        if (!q.exec())
            throw failure(q.lastError());
        changed = q.numRowsAffected();
    }
    writtenInTransaction_ = true;
    if (transactionDepth_ == 0)
        changeStored();
    return changed;
}

void PlannerDb::aboutToWrite()
{
    if (inObserver_ || writtenInTransaction_ || !observer_.beforeWrite)
        return;
    inObserver_ = true;
    struct Done { bool &flag; ~Done() { flag = false; } } done{inObserver_};
    observer_.beforeWrite();
}

void PlannerDb::changeStored()
{
    if (!std::exchange(writtenInTransaction_, false) || inObserver_ || !observer_.afterCommit)
        return;
    inObserver_ = true;
    struct Done { bool &flag; ~Done() { flag = false; } } done{inObserver_};
    observer_.afterCommit();
}

QString PlannerDb::setting(const QString &key) const
{
    const auto rows = select(QStringLiteral("SELECT Value FROM Settings WHERE Key = ?"), {key});
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

void PlannerDb::setSetting(const QString &key, const QString &value)
{
    execute(QStringLiteral("INSERT INTO Settings (Key, Value) VALUES (?, ?) "
                           "ON CONFLICT (Key) DO UPDATE SET Value = excluded.Value"),
            {key, value});
}

void PlannerDb::addRow(const QString &table, const Values &values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (const auto &[col, v] : values) {
        cols << col;
        marks << QStringLiteral("?");
        binds << storedValue(col, v);
    }
    const QString sql = cols.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    execute(sql, binds);
}

namespace {
QString whereClause(const PlannerDb::Values &where, QVariantList &binds)
{
    QStringList parts;
    for (const auto &[col, v] : where) {
        parts << QStringLiteral("%1 = ?").arg(col);
        binds << PlannerDb::storedValue(col, v);
    }
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
}
} // namespace

bool PlannerDb::editFirstRow(const QString &table, const Values &values, const Values &where)
{
    QVariantList whereBinds;
    const QString cond = whereClause(where, whereBinds);
    const QList<QSqlRecord> first = select(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(table, cond), whereBinds);
    if (first.isEmpty())
        return false;
    QStringList sets;
    QVariantList binds;
    for (const auto &[col, v] : values) {
        sets << QStringLiteral("%1 = ?").arg(col);
        binds << storedValue(col, v);
    }
    if (sets.isEmpty())
        return true;
    binds << first.first().value(0);
    execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), binds);
    return true;
}

int PlannerDb::deleteRows(const QString &table, const Values &where)
{
    QVariantList binds;
    const QString cond = whereClause(where, binds);
    return execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, cond), binds);
}

qint64 PlannerDb::rowCount(const QString &table) const
{
    const auto rows = select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

ColumnKind PlannerDb::kindOf(const QString &column)
{
    const auto is = [&](QLatin1StringView name) { return column.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1StringView("Appointment_Date")) || is(QLatin1StringView("Date")))
        return ColumnKind::Date;
    if (is(QLatin1StringView("Appointment_Time")))
        return ColumnKind::Time;
    const QString c = column.toLower();
    static const QSet<QString> yesNo = {
        QStringLiteral("boy"), QStringLiteral("girl"), QStringLiteral("announcement"),
        QStringLiteral("thank_you_card"), QStringLiteral("have_item"), QStringLiteral("necessity"),
        QStringLiteral("bassinet"), QStringLiteral("cradle"), QStringLiteral("crib"),
        QStringLiteral("crib_mattress"), QStringLiteral("playpen"), QStringLiteral("baby_swing"),
        QStringLiteral("dresser"), QStringLiteral("jumper"), QStringLiteral("rocking_chair"),
        QStringLiteral("laundry_hamper"), QStringLiteral("mobiles"), QStringLiteral("baby_monitor"),
        QStringLiteral("changing_table"), QStringLiteral("car_seat"), QStringLiteral("stroller_or_buggy"),
        QStringLiteral("diaper_bag"), QStringLiteral("high_chair"), QStringLiteral("lamp"),
        QStringLiteral("night_light"), QStringLiteral("infant_pack"),
    };
    return yesNo.contains(c) ? ColumnKind::YesNo : ColumnKind::Text;
}

QVariant PlannerDb::storedValue(const QString &column, const QVariant &value)
{
    switch (kindOf(column)) {
    case ColumnKind::YesNo:
        return value.toBool() ? 1 : 0;
    case ColumnKind::Date: {
        const QString t = value.toString();
        if (t.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        if (const auto d = parseDate(t))
            return isoDate(*d);
        throw DbError(ErrConversion, QStringLiteral("\"%1\" is not a date this program can read.").arg(quotedForMessage(t)));
    }
    case ColumnKind::Time: {
        const QString t = value.toString();
        if (t.trimmed().isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        if (const auto time = parseTime(t))
            return isoTime(*time);
        throw DbError(ErrConversion, QStringLiteral("\"%1\" is not a time of day this program can read.").arg(quotedForMessage(t)));
    }
    case ColumnKind::Text:
        break;
    }
    // Text columns keep exactly what was typed; the empty text stays a text.
    const QString t = value.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

QString PlannerDb::text(const QSqlRecord &row, const QString &column)
{
    return shownText(column, row.value(column));
}

QString PlannerDb::shownText(const QString &column, const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("");
    switch (kindOf(column)) {
    case ColumnKind::Date: {
        const QDate d = dateFromIso(v.toString());
        return d.isValid() ? shortDateText(d) : v.toString();
    }
    case ColumnKind::Time: {
        const QTime t = timeFromIso(v.toString());
        return t.isValid() ? timeText(t) : v.toString();
    }
    case ColumnKind::YesNo:
    case ColumnKind::Text:
        break;
    }
    return v.toString();
}

void PlannerDb::forEachRow(const QString &sql, const QVariantList &binds,
                           const std::function<void(const QSqlQuery &)> &row) const
{
    if (transactionDepth_ == 0)
        const_cast<PlannerDb *>(this)->ensureTrusted();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(q.lastError());
    bindAll(q, binds);
    if (!q.exec())
        throw failure(q.lastError());
    while (q.next())
        row(q);
    if (q.lastError().isValid())
        throw failure(q.lastError());
}

QByteArrayView PlannerDb::ListRow::utf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(statement_, column)) : QByteArrayView();
}

QString PlannerDb::ListRow::text(int column) const
{
    const QByteArrayView bytes = utf8(column);
    if (!bytes.data())
        return QString();
    // Plain ASCII, as most list texts are, widens without decoding.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

qint64 PlannerDb::ListRow::number(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

void PlannerDb::forEachListRow(const QString &sql, const QVariantList &binds,
                               const std::function<void(const ListRow &)> &row) const
{
    sqlite3 *engine = handle();
    if (!engine)
        throw DbError(ErrOther, QStringLiteral("The planner database \"%1\" is not open.").arg(QDir::toNativeSeparators(path_)));
    const auto failure = [&] {
        return errorFrom(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(engine)), QSqlError::StatementError,
                                   QString::number(sqlite3_extended_errcode(engine))),
                         path_);
    };
    const QByteArray statement = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(engine, statement.constData(), int(statement.size()), &prepared, nullptr) != SQLITE_OK)
        throw failure();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finished(prepared, sqlite3_finalize);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds.at(i);
        int bound = SQLITE_OK;
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: bound = sqlite3_bind_null(prepared, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong: bound = sqlite3_bind_int64(prepared, i + 1, v.toLongLong()); break;
        case QMetaType::Double: bound = sqlite3_bind_double(prepared, i + 1, v.toDouble()); break;
        default: {
            const QString text = v.toString();
            bound = sqlite3_bind_text16(prepared, i + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        }
        if (bound != SQLITE_OK)
            throw failure();
    }
    const ListRow current(prepared);
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(prepared)) == SQLITE_ROW)
        row(current);
    if (stepped != SQLITE_DONE)
        throw failure();
}

bool PlannerDb::yes(const QSqlRecord &row, const QString &column)
{
    const QVariant v = row.value(column);
    return !v.isNull() && v.toInt() != 0;
}

DbError PlannerDb::failure(const QSqlError &error) const
{
    // After the disk has failed, what the connection holds of the file is
    // no longer known to match it.
    // The driver drops the engine's number on a failed commit; its text stays.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    const QString text = error.databaseText();
    if ((ok && (code == 10 || code == 11 || code == 13 || code == 14 || code == 15 || code == 26))
        || text.contains(QStringLiteral("disk I/O error")) || text.contains(QStringLiteral("disk is full"))
        || text.contains(QStringLiteral("malformed")) || text.contains(QStringLiteral("not a database")))
        suspect_ = true;
    return errorFrom(error, path_);
}

void PlannerDb::ensureTrusted()
{
    if (!suspect_ || !isOpen())
        return;
    // Reopened, so nothing cached from before the fault is used, and checked
    // before anything more is written into it. A journal left by the failed
    // save is rolled back on the way.
    const auto fail = [&](const QString &why) {
        throw DbError(ErrOther, QStringLiteral("The planner database \"%1\" could not be checked after a disk "
                                               "problem, so nothing more is saved for now: %2 What you typed is still "
                                               "on the screen.")
                                    .arg(QDir::toNativeSeparators(path_), why));
    };
    try {
        openConnection(path_, options_.readOnly);
    } catch (const DbOpenError &e) {
        fail(e.text());
    }
    QStringList result;
    {
        QSqlQuery q(database());
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            fail(errorFrom(q.lastError(), path_).text());
        while (q.next())
            result << q.value(0).toString();
    }
    if (result != QStringList{QStringLiteral("ok")})
        fail(QStringLiteral("the file is damaged (%1). Restore a backup of the planner.")
                 .arg(result.mid(0, 3).join(QStringLiteral("; "))));
    suspect_ = false;
}

QString PlannerDb::inUseText(const QString &path)
{
    return QStringLiteral("The planner database \"%1\" is in use by another program. Close that program and "
                          "start Nurvane again. The file has not been changed.")
        .arg(QDir::toNativeSeparators(path));
}

DbError PlannerDb::errorFrom(const QSqlError &error, const QString &path)
{
    const QString engine = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString file = QDir::toNativeSeparators(path);
    if (engine.contains(QStringLiteral("NOT NULL constraint failed")))
        return DbError(ErrKeyEmpty, QStringLiteral("%1 cannot be left empty.").arg(spaced(constrainedColumn(engine))));
    if (engine.contains(QStringLiteral("UNIQUE constraint failed")))
        return DbError(ErrDuplicateKey, QStringLiteral("There is already a record with this %1; each must be different.")
                                            .arg(spaced(constrainedColumn(engine))));
    if (engine.contains(QStringLiteral("readonly"), Qt::CaseInsensitive)
        || engine.contains(QStringLiteral("read-only"), Qt::CaseInsensitive))
        return DbError(ErrReadOnly, QStringLiteral("The planner database \"%1\" can only be read, so the change "
                                                   "could not be saved. What you typed is still on the screen.")
                                        .arg(file));
    if (engine.contains(QStringLiteral("locked")) || engine.contains(QStringLiteral("busy")))
        return DbError(ErrLocked, QStringLiteral("The planner database \"%1\" is in use by another program, so the "
                                                 "change could not be saved. Please try again in a moment.")
                                      .arg(file));
    if (engine.contains(QStringLiteral("disk I/O error")))
        return DbError(ErrOther, QStringLiteral("The disk that holds the planner database \"%1\" reported an error "
                                                "(%2), so the change could not be saved.")
                                     .arg(file, engine));
    if (engine.contains(QStringLiteral("disk is full")) || engine.contains(QStringLiteral("full")))
        return DbError(ErrOther, QStringLiteral("The disk that holds the planner database \"%1\" is full, so the "
                                                "change could not be saved.")
                                     .arg(file));
    return DbError(ErrOther, QStringLiteral("The planner database \"%1\" reported a problem: %2").arg(file, engine));
}

} // namespace nurvane
