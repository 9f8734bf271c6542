// The join of a stored folder and a file name.
#include "common/folder_path.h"

#include "common/files.h"

namespace vb {

std::string pathInFolder(std::string_view folder, std::string_view name) {
    std::string path = fromStoredPath(folder);
    if (!path.empty() && path.back() != '/' && path.back() != ':') path += '/';
    path += name;
    return path;
}

}  // namespace vb
