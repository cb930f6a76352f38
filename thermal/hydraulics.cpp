#include "thermal/hydraulics.h"

namespace thermal {

Hydraulics hydraulics(const Road&, int) { return {}; }

} // namespace thermal
