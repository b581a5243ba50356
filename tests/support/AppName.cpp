// The test binary is the app as far as the data folder goes: HEXFALL_DATA_DIR points it at scratch.
#include "app/AppName.h"
#include "platform/io/DataFolder.h"

namespace {
const bool kNamed = (platform::SetAppName(hexfall::kAppName), true);
}  // namespace
