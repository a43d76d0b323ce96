#pragma once
#include "platform/textprinter.h"

#include <memory>

namespace nurvane {

// The system's default printer.
std::unique_ptr<TextPrinter> makeDefaultPrinter();

} // namespace nurvane
