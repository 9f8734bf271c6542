// The key filter of the number boxes.
#include "common/ui/number_keys.h"

#include <QKeyEvent>

namespace vb {

bool numberKeyRefused(const QKeyEvent* key, const std::function<bool(int)>& accepted) {
    const QString t = key->text();
    if (t.size() != 1) return false;
    const char16_t c = t.at(0).unicode();
    // Control characters (the erase key's 8, Ctrl+letter, Enter, Tab, Escape, DEL) edit or move.
    if (c < 0x20 || c == 0x7f) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return !accepted(c);
}

}  // namespace vb
