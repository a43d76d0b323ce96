// Any bytes found where the planner should be: never a crash, and a file
// that is refused is left exactly as it was, with a message that says why.
#include "data/plannerdb.h"
#include "fuzz/fuzzcheck.h"

#include <QTemporaryDir>

FUZZ_WITH_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    static QTemporaryDir dir;
    const QString path = dir.filePath(PlannerDb::FileName);
    QFile::remove(path + QStringLiteral("-journal"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!writeFileBytes(path, bytes))
        return 0;
    PlannerDb::Options options;
    options.busyTimeoutMs = 0;
    PlannerDb db(path, options);
    try {
        db.open();
    } catch (const DbOpenError &e) {
        FUZZ_CHECK(fileBytes(path) == bytes, e.text());
        FUZZ_CHECK(e.text().contains(path), e.text());
        return 0;
    }
    // Taken as a planner: every page's reads either work or fail in words.
    for (const char *table : {"General_Info", "Baby_Name", "Chosen_Names", "Appointments", "Shower", "Wish_List",
                              "Baby_Items", "Equipment", "Notes", "Tips"}) {
        try {
            for (const QSqlRecord &row : db.select(QStringLiteral("SELECT * FROM %1 LIMIT 50").arg(QLatin1String(table))))
                for (int c = 0; c < row.count(); ++c)
                    (void)PlannerDb::shownText(row.fieldName(c), row.value(c));
        } catch (const DbError &e) {
            FUZZ_CHECK(!e.text().isEmpty(), table);
        }
    }
    return 0;
}
