#pragma once
#include "platform/serialline.h"

#include <memory>

namespace nurvane {

// The real serial ports: port N is /dev/ttyS{N-1}.
std::unique_ptr<SerialLine> makeSystemSerialLine();

} // namespace nurvane
