#include "support/faultvfs.h"

#include <QFileInfo>
#include <QMutex>

#include <cstring>
#include <sqlite3.h>

namespace nurvane::test {

namespace {

struct State {
    QMutex lock;
    QByteArray watched;
    int operations = 0;
    int failAt = 0;
    bool fromThenOn = false;
    FaultVfs::Error error = FaultVfs::Error::Io;
    int failures = 0;
    QStringList trace;
    bool refuseWriting = false;
    int opens = 0;
};

State &state()
{
    static State s;
    return s;
}

sqlite3_vfs *real = nullptr;
sqlite3_vfs wrapper;

struct File {
    sqlite3_file base;
    sqlite3_file *inner;
    bool watched;
    const char *name;
};

sqlite3_file *inner(sqlite3_file *f) { return reinterpret_cast<File *>(f)->inner; }

int hook(FaultVfs::Op op, sqlite3_file *f)
{
    const File *file = reinterpret_cast<File *>(f);
    return file->watched ? FaultVfs::instance().next(op, file->name) : SQLITE_OK;
}

int xClose(sqlite3_file *f)
{
    const int rc = inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), p, n, o); }
int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    if (const int rc = hook(FaultVfs::Op::Write, f))
        return rc;
    return inner(f)->pMethods->xWrite(inner(f), p, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = hook(FaultVfs::Op::Truncate, f))
        return rc;
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    if (const int rc = hook(FaultVfs::Op::Sync, f))
        return rc;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int xLock(sqlite3_file *f, int l) { return inner(f)->pMethods->xLock(inner(f), l); }
int xUnlock(sqlite3_file *f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int xShmMap(sqlite3_file *f, int i, int sz, int ext, void volatile **p)
{
    return inner(f)->pMethods->xShmMap(inner(f), i, sz, ext, p);
}
int xShmLock(sqlite3_file *f, int o, int n, int flags) { return inner(f)->pMethods->xShmLock(inner(f), o, n, flags); }
void xShmBarrier(sqlite3_file *f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int xShmUnmap(sqlite3_file *f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return inner(f)->pMethods->xFetch(inner(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return inner(f)->pMethods->xUnfetch(inner(f), o, p); }

const sqlite3_io_methods methods = {
    3,         xClose,      xRead,   xWrite,      xTruncate,
    xSync,     xFileSize,   xLock,   xUnlock,     xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
    xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

bool isWatched(const char *name)
{
    if (!name)
        return false;
    State &s = state();
    QMutexLocker locker(&s.lock);
    return !s.watched.isEmpty() && std::strncmp(name, s.watched.constData(), size_t(s.watched.size())) == 0;
}

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = reinterpret_cast<File *>(f);
    file->inner = reinterpret_cast<sqlite3_file *>(file + 1);
    file->watched = isWatched(name);
    file->name = name;
    if (file->watched && (flags & SQLITE_OPEN_MAIN_DB)) {
        State &s = state();
        QMutexLocker locker(&s.lock);
        ++s.opens;
        if (s.refuseWriting && s.watched == QByteArray(name))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    f->pMethods = file->inner->pMethods ? &methods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (isWatched(name))
        if (const int rc = FaultVfs::instance().next(FaultVfs::Op::Delete, name))
            return rc;
    return real->xDelete(real, name, syncDir);
}

int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return real->xAccess(real, name, flags, out); }
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out) { return real->xFullPathname(real, name, n, out); }
void *xDlOpen(sqlite3_vfs *, const char *name) { return real->xDlOpen(real, name); }
void xDlError(sqlite3_vfs *, int n, char *msg) { real->xDlError(real, n, msg); }
void (*xDlSym(sqlite3_vfs *, void *h, const char *sym))(void) { return real->xDlSym(real, h, sym); }
void xDlClose(sqlite3_vfs *, void *h) { real->xDlClose(real, h); }
int xRandomness(sqlite3_vfs *, int n, char *out) { return real->xRandomness(real, n, out); }
int xSleep(sqlite3_vfs *, int us) { return real->xSleep(real, us); }
int xCurrentTime(sqlite3_vfs *, double *t) { return real->xCurrentTime(real, t); }
int xGetLastError(sqlite3_vfs *, int n, char *out) { return real->xGetLastError(real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return real->xCurrentTimeInt64(real, t); }

const char *opName(FaultVfs::Op op)
{
    switch (op) {
    case FaultVfs::Op::Write: return "write";
    case FaultVfs::Op::Sync: return "sync";
    case FaultVfs::Op::Truncate: return "truncate";
    case FaultVfs::Op::Delete: return "delete";
    }
    return "?";
}

int errorFor(FaultVfs::Op op, FaultVfs::Error error)
{
    if (error == FaultVfs::Error::Full && op != FaultVfs::Op::Delete)
        return SQLITE_FULL;
    switch (op) {
    case FaultVfs::Op::Write: return SQLITE_IOERR_WRITE;
    case FaultVfs::Op::Sync: return SQLITE_IOERR_FSYNC;
    case FaultVfs::Op::Truncate: return SQLITE_IOERR_TRUNCATE;
    case FaultVfs::Op::Delete: return SQLITE_IOERR_DELETE;
    }
    return SQLITE_IOERR;
}

} // namespace

FaultVfs::FaultVfs()
{
    real = sqlite3_vfs_find(nullptr);
    wrapper = *real;
    wrapper.iVersion = qMin(real->iVersion, 2);
    wrapper.szOsFile = int(sizeof(File)) + real->szOsFile;
    wrapper.zName = "nurvane-faults";
    wrapper.pNext = nullptr;
    wrapper.xOpen = xOpen;
    wrapper.xDelete = xDelete;
    wrapper.xAccess = xAccess;
    wrapper.xFullPathname = xFullPathname;
    wrapper.xDlOpen = xDlOpen;
    wrapper.xDlError = xDlError;
    wrapper.xDlSym = xDlSym;
    wrapper.xDlClose = xDlClose;
    wrapper.xRandomness = xRandomness;
    wrapper.xSleep = xSleep;
    wrapper.xCurrentTime = xCurrentTime;
    wrapper.xGetLastError = xGetLastError;
    wrapper.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&wrapper, 1);
}

FaultVfs &FaultVfs::instance()
{
    static FaultVfs vfs;
    return vfs;
}

void FaultVfs::watch(const QString &path)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.watched = path.isEmpty() ? QByteArray() : QFileInfo(path).absoluteFilePath().toUtf8();
    s.opens = 0;
    s.refuseWriting = false;
}

void FaultVfs::refuseWriting(bool refuse)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.refuseWriting = refuse;
}

int FaultVfs::opens() const { return state().opens; }

void FaultVfs::count() { failAt(0, Error::Io, false); }

void FaultVfs::failAt(int n, Error error, bool fromThenOn)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.operations = 0;
    s.failures = 0;
    s.failAt = n;
    s.error = error;
    s.fromThenOn = fromThenOn;
    s.trace.clear();
}

void FaultVfs::heal()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.failAt = 0;
}

int FaultVfs::operations() const { return state().operations; }
int FaultVfs::failures() const { return state().failures; }
QStringList FaultVfs::trace() const
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.trace;
}

int FaultVfs::next(Op op, const char *file)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    const int n = ++s.operations;
    const bool fail = s.failAt > 0 && (n == s.failAt || (s.fromThenOn && n > s.failAt));
    s.trace << QStringLiteral("%1 %2%3").arg(QLatin1String(opName(op)), QFileInfo(QString::fromUtf8(file)).fileName(),
                                             fail ? QStringLiteral(" FAILED") : QString());
    if (!fail)
        return SQLITE_OK;
    ++s.failures;
    return errorFor(op, s.error);
}

} // namespace nurvane::test
