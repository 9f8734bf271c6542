// The read-only resources installed beside the programs (the symbol and fittings libraries),
// which a first start copies into the program folder.
#pragma once

#include <string>

namespace vb {

// The resources beside an executable: the first of <dir>/resources,
// <dir>/../share/brakmoor/resources (installed), <dir>/../share/resources and
// <dir>/../../share/resources (the build's own) that exists, else <dir>/resources.
std::string installedResources(const std::string& executableDir);

}  // namespace vb
