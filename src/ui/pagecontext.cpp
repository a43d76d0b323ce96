#include "ui/pagecontext.h"

#include "platform/platform.h"

namespace nurvane {

Dialogs &PageContext::dialogs() const { return *platform.dialogs; }

} // namespace nurvane
