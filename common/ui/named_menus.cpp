// A main window's menus by name.
#include "common/ui/named_menus.h"

#include <QMenu>
#include <QMenuBar>

namespace vb {

QMenu* NamedMenus::named(QMenu* m, const char* name) {
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    items_[name] = m->menuAction();
    return m;
}

QMenu* NamedMenus::menu(QMenuBar* bar, const char* name, const char* caption) {
    return named(bar->addMenu(QString::fromUtf8(caption)), name);
}

QMenu* NamedMenus::sub(QMenu* parent, const char* name, const char* caption) {
    return named(parent->addMenu(QString::fromUtf8(caption)), name);
}

QAction* NamedMenus::item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    items_[name] = a;
    return a;
}

QAction* NamedMenus::find(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

}  // namespace vb
