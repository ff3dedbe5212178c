#pragma once
// The density windows' tests run their OK commands in a headless session.
#include "layout/headless_session.h"

namespace parvel::testing {

using DensityTestCad = HeadlessSession;

}  // namespace parvel::testing
