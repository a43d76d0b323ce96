#include "platform/qtprinter.h"

namespace nurvane {

std::unique_ptr<TextPrinter> makeDefaultPrinter() { return nullptr; }

} // namespace nurvane
