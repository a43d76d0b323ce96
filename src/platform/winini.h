#pragma once
#include "platform/profilefile.h"

#include <memory>

namespace nurvane {

// "Win.ini" in the user's configuration folder.
std::unique_ptr<ProfileFile> makeUserWinIni();

} // namespace nurvane
