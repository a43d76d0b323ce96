#include "platform/systemserial.h"

namespace nurvane {

std::unique_ptr<SerialLine> makeSystemSerialLine() { return nullptr; }

} // namespace nurvane
