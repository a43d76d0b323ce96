#include "export/csv.h"

namespace nurvane {

bool readAsFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

QString csvField(const QString &text)
{
    QString field = readAsFormula(text) ? u'\'' + text : text;
    const bool quoted = std::any_of(field.cbegin(), field.cend(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (!quoted)
        return field;
    field.replace(u'"', QLatin1StringView("\"\""));
    return u'"' + field + u'"';
}

void appendCsvRecord(QByteArray &out, const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += u',';
        line += csvField(fields.at(i));
    }
    out += line.toUtf8();
    out += "\r\n";
}

} // namespace nurvane
