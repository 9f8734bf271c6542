// A file's path in a folder the settings keep: the one join of a folder and a file name, so
// that a folder stored with or without its trailing separator gives the same path.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// `name` in `folder`: "\" in the stored folder is read as "/", and one "/" stands between the
// two whatever the folder ends with. An empty folder gives the name alone, a bare drive ("C:")
// is followed by the name directly, and an empty name gives the folder with its separator.
std::string pathInFolder(std::string_view folder, std::string_view name);

}  // namespace vb
