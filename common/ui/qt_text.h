// The program's UTF-8 texts as Qt strings, for the windows.
#pragma once

#include <QString>
#include <string>

namespace vb {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace vb
