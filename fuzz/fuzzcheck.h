#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A property that failed: the input is a finding, so the process ends the
// way a sanitizer report does and libFuzzer keeps the input.
#define FUZZ_CHECK(cond, ...)                                                                       \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::fprintf(stderr, "  %s\n", qPrintable(QString(__VA_ARGS__)));                      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The input as the text a user or a file might hold.
inline QString fuzzText(const unsigned char *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The bytes of a file; none when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The input written to the file a target tries; false when the disk would
// not take it (then the input is no finding).
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Targets that need Qt's application object (file systems, the database
// driver) define their initializer with this.
#define FUZZ_WITH_APPLICATION                                                                                  \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                              \
    {                                                                                                          \
        static QCoreApplication app(*argc, *argv);                                                             \
        return 0;                                                                                              \
    }
