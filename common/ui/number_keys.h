// The key filter of the number boxes: a box refuses only the characters it cannot take.
#pragma once

#include <functional>

class QKeyEvent;

namespace vb {

// Whether a key pressed in a number box is refused. Only a typed printable character is looked
// at, and it is refused when `accepted` does not take its code; every key that types no such
// character (erase, Delete, the arrows, Home, End, Tab, Enter, shortcuts such as Ctrl+A) passes.
bool numberKeyRefused(const QKeyEvent* key, const std::function<bool(int)>& accepted);

}  // namespace vb
