// The settings file over any bytes: reading never fails, a write changes
// the one key and nothing else, and what was written reads back.
#include "fuzz/fuzzcheck.h"
#include "platform/winini.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

namespace {

QByteArray withoutEnding(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        lines << withoutEnding(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

// Every section and key name the file holds, as the reader sees them.
QList<QPair<QString, QString>> keysOf(const QByteArray &bytes)
{
    QList<QPair<QString, QString>> keys;
    QString section;
    bool inSection = false;
    for (const QByteArray &raw : linesOf(bytes)) {
        QString text = QString::fromUtf8(raw);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        text = text.trimmed();
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            section = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = true;
        } else if (inSection && !text.startsWith(u';') && text.indexOf(u'=') > 0) {
            keys.append({section, text.left(text.indexOf(u'=')).trimmed()});
        }
    }
    return keys;
}

QString expectedRead(const QString &value)
{
    QString v = value.trimmed().left(nurvane::WinIni::MaxValueLength);
    if (!v.isEmpty() && v.back().isHighSurrogate())
        v.chop(1);
    return v;
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

FUZZ_WITH_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    if (size < 1)
        return 0;
    const std::size_t paramLength = qMin<std::size_t>(data[0], size - 1);
    const QStringList params = fuzzText(data + 1, paramLength).split(u'\n');
    const QString section = params.value(0);
    const QString key = params.value(1);
    const QString value = params.value(2);
    const QByteArray before(reinterpret_cast<const char *>(data + 1 + paramLength), qsizetype(size - 1 - paramLength));

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Win.ini"));
    if (!writeFileBytes(path, before))
        return 0;
    WinIni ini(path);
    const QList<QPair<QString, QString>> keys = keysOf(before);
    QList<QString> valuesBefore;
    for (const auto &[s, k] : keys)
        valuesBefore << ini.read(s, k);

    if (!ini.write(section, key, value)) {
        // Refused: the file is exactly as it was, and the user is told why.
        FUZZ_CHECK(fileBytes(path) == before, ini.errorString());
        FUZZ_CHECK(!ini.errorString().isEmpty(), section + u'/' + key);
        return 0;
    }
    const QByteArray after = fileBytes(path);
    FUZZ_CHECK(ini.read(section, key) == expectedRead(value),
               QStringLiteral("[%1] %2 = \"%3\" read back as \"%4\"").arg(section, key, value, ini.read(section, key)));
    // Every other key reads as before.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto &[s, k] = keys[i];
        if (same(s, section) && same(k, key))
            continue;
        FUZZ_CHECK(ini.read(s, k) == valuesBefore[i], QStringLiteral("[%1] %2 changed").arg(s, k));
    }
    // Every line but the changed one is still there, in order.
    const QList<QByteArray> oldLines = linesOf(before);
    const QList<QByteArray> newLines = linesOf(after);
    FUZZ_CHECK(newLines.size() >= oldLines.size() && newLines.size() <= oldLines.size() + 2,
               QStringLiteral("%1 lines became %2").arg(oldLines.size()).arg(newLines.size()));
    if (oldLines.size() <= 400) {
        // The longest run of old lines kept in order misses one at most.
        QList<int> row(newLines.size() + 1, 0), prev(newLines.size() + 1, 0);
        for (const QByteArray &o : oldLines) {
            for (qsizetype j = 1; j <= newLines.size(); ++j)
                row[j] = o == newLines[j - 1] ? prev[j - 1] + 1 : qMax(prev[j], row[j - 1]);
            std::swap(row, prev);
        }
        FUZZ_CHECK(prev[newLines.size()] >= oldLines.size() - 1,
                   QStringLiteral("only %1 of %2 lines kept").arg(prev[newLines.size()]).arg(oldLines.size()));
    }
    return 0;
}
