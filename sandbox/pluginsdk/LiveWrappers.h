// How many value handles (CVarWrapper, ActorWrapper and the garage's) are alive
// in this process. A plug-in may keep none beyond a call, so the count returns
// to where it was.
#pragma once

#include <cstddef>

#include "host/SdkExport.h"

namespace sandbox {

PLUGINSDK_API std::size_t liveWrapperCount();

} // namespace sandbox
