#include "platform/winini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace nurvane {

namespace {

struct Line {
    enum Kind { Other, Section, Key };
    QByteArray raw; // as in the file, line ending included
    Kind kind = Other;
    QString name;   // section or key name
};

struct Contents {
    enum State { Absent, Loaded, Unusable };
    State state = Absent;
    QString why; // for Unusable
    QList<Line> lines;
    QByteArray newline = "\n";
};

QString trimmedText(const QByteArray &bytes)
{
    QString s = QString::fromUtf8(bytes);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s.trimmed();
}

Line parseLine(const QByteArray &raw)
{
    Line line{raw, Line::Other, {}};
    const QString text = trimmedText(raw);
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        line.kind = Line::Section;
        line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (!text.startsWith(u';')) {
        const qsizetype eq = text.indexOf(u'=');
        if (eq > 0) {
            line.kind = Line::Key;
            line.name = text.left(eq).trimmed();
        }
    }
    return line;
}

Contents load(const QString &path)
{
    Contents c;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return c;
    const QString shown = QDir::toNativeSeparators(path);
    c.state = Contents::Unusable;
    if (!info.isFile()) {
        c.why = QStringLiteral("\"%1\" is not a file.").arg(shown);
        return c;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.why = QStringLiteral("\"%1\" could not be read: %2.").arg(shown, f.errorString());
        return c;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        c.why = QStringLiteral("\"%1\" could not be read: %2.").arg(shown, f.errorString());
        return c;
    }
    // A text file never holds a NUL; this one is something else (or UTF-16)
    // and is left exactly as it is.
    if (bytes.contains('\0')) {
        c.why = QStringLiteral("\"%1\" is not a settings file this program can read.").arg(shown);
        return c;
    }
    c.state = Contents::Loaded;
    if (bytes.contains("\r\n"))
        c.newline = "\r\n";
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        c.lines.append(parseLine(bytes.mid(start, end - start)));
        start = end;
    }
    return c;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first header of the section, or -1.
qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
            return i;
    return -1;
}

// Index of the key's line in the section starting at header, or -1; `last`
// receives the last key line of the section (the header when it has none).
qsizetype findKey(const QList<Line> &lines, qsizetype header, const QString &key, qsizetype *last = nullptr)
{
    if (last)
        *last = header;
    for (qsizetype i = header + 1; i < lines.size() && lines[i].kind != Line::Section; ++i) {
        if (lines[i].kind != Line::Key)
            continue;
        if (sameName(lines[i].name, key))
            return i;
        if (last)
            *last = i;
    }
    return -1;
}

bool hasControl(const QString &s)
{
    for (const QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QByteArray lineEnding(const QByteArray &raw)
{
    if (raw.endsWith("\r\n"))
        return "\r\n";
    if (raw.endsWith('\n'))
        return "\n";
    return {};
}

} // namespace

WinIni::WinIni(QString path) : path_(std::move(path)) {}

QString WinIni::read(const QString &section, const QString &key) const
{
    const Contents c = load(path_);
    if (c.state != Contents::Loaded)
        return {};
    const qsizetype header = findSection(c.lines, section);
    if (header < 0)
        return {};
    const qsizetype at = findKey(c.lines, header, key);
    if (at < 0)
        return {};
    const QString text = trimmedText(c.lines[at].raw);
    QString value = text.mid(text.indexOf(u'=') + 1).trimmed().left(MaxValueLength);
    if (!value.isEmpty() && value.back().isHighSurrogate())
        value.chop(1);
    return value;
}

bool WinIni::write(const QString &section, const QString &key, const QString &value)
{
    error_.clear();
    const QString shown = QDir::toNativeSeparators(path_);
    // Names or values that would break the line structure could never be read
    // back as written.
    if (section.isEmpty() || key.isEmpty() || section != section.trimmed() || key != key.trimmed()
        || hasControl(section) || hasControl(key) || hasControl(value) || section.contains(u']')
        || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';')) {
        error_ = QStringLiteral("The setting [%1] %2 cannot be stored in \"%3\".").arg(section, key, shown);
        return false;
    }

    Contents c = load(path_);
    if (c.state == Contents::Unusable) {
        error_ = c.why;
        return false;
    }

    const QByteArray newline = c.newline;
    const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8() + newline;
    const qsizetype header = findSection(c.lines, section);
    if (header < 0) {
        if (!c.lines.isEmpty() && lineEnding(c.lines.last().raw).isEmpty())
            c.lines.last().raw += newline;
        c.lines.append(parseLine('[' + section.toUtf8() + ']' + newline));
        c.lines.append(parseLine(keyLine));
    } else {
        qsizetype last = header;
        const qsizetype at = findKey(c.lines, header, key, &last);
        if (at >= 0) {
            // Keep the key as spelt in the file and the blanks after "=".
            QByteArray &raw = c.lines[at].raw;
            qsizetype v = raw.indexOf('=') + 1;
            while (v < raw.size() && (raw[v] == ' ' || raw[v] == '\t'))
                ++v;
            raw = raw.left(v) + value.toUtf8() + lineEnding(raw);
        } else {
            if (lineEnding(c.lines[last].raw).isEmpty())
                c.lines[last].raw += newline;
            c.lines.insert(last + 1, parseLine(keyLine));
        }
    }

    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("The folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("\"%1\" could not be written: %2.").arg(shown, f.errorString());
        return false;
    }
    for (const Line &line : std::as_const(c.lines))
        f.write(line.raw);
    if (!f.commit()) {
        error_ = QStringLiteral("\"%1\" could not be written: %2.").arg(shown, f.errorString());
        return false;
    }
    return true;
}

QString userWinIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QStringLiteral("/Nurvane/Win.ini");
}

std::unique_ptr<ProfileFile> makeUserWinIni() { return std::make_unique<WinIni>(userWinIniPath()); }

} // namespace nurvane
