// The read-only resources installed beside the programs (the symbol and fittings libraries),
// which a first start copies into the program folder.
#pragma once

#include <string>

namespace vb {

// The resources beside an executable: the first of <dir>/resources,
// <dir>/../share/brakmoor/resources (installed), <dir>/../share/resources and
// <dir>/../../share/resources (the build's own) that exists, else <dir>/resources.
std::string installedResources(const std::string& executableDir);

// The help to open for the help file `helpFile` (a path such as "<program folder>/Morvanepro.chm"):
// the file itself when it is there, else the help pages of its name, "help/<name>/index.html"
// ("help/Morvanepro/index.html"), in the installed `resources`, else in the file's own folder
// (where a first start copied them). Empty when there is none.
std::string helpPage(const std::string& helpFile, const std::string& resources);

}  // namespace vb
