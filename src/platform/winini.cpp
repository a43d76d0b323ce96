#include "platform/winini.h"

namespace nurvane {

std::unique_ptr<ProfileFile> makeUserWinIni() { return nullptr; }

} // namespace nurvane
