// The new planner the build made with PlannerDb::buildNewPlanner(), kept
// uncompressed in the program so that a first start only writes it out.
// Built into the program alone, not into the tool that makes the file.
#include "data/plannerdb.h"

#include <QResource>

static void initReadyMadePlanner() { Q_INIT_RESOURCE(newplanner); }

namespace nurvane {

QByteArrayView readyMadePlanner()
{
    static const QByteArrayView bytes = [] {
        initReadyMadePlanner();
        const QResource made(QStringLiteral(":/newplanner/Nurvane.mdb"));
        if (!made.isValid() || made.compressionAlgorithm() != QResource::NoCompression)
            return QByteArrayView();
        return QByteArrayView(made.data(), made.size());
    }();
    return bytes;
}

} // namespace nurvane
