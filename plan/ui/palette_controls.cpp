// Controls shared by the plan editors' tool windows.
#include "plan/ui/palette_controls.h"

#include <QKeyEvent>

namespace brak {

bool keyRefused(const QKeyEvent* key, const std::function<bool(int)>& accepted) {
    const int k = key->key();
    if (k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Left || k == Qt::Key_Right ||
        k == Qt::Key_Tab)
        return false;
    const QString t = key->text();
    return t.isEmpty() || !accepted(t.at(0).unicode());
}

}  // namespace brak
