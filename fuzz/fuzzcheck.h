#pragma once
#include <QByteArray>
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
