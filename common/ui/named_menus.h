// A main window's menus by name: each menu, sub-menu and item is made with its object name and
// kept under that name (a menu by its action), as the window enables, checks, shows and runs
// them by name.
#pragma once

#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace vb {

class NamedMenus {
  public:
    QMenu* menu(QMenuBar* bar, const char* name, const char* caption);
    QMenu* sub(QMenu* parent, const char* name, const char* caption);
    QAction* item(QMenu* menu, const char* name, const char* caption);
    // The item or menu of that name; nullptr when there is none.
    QAction* find(const std::string& name) const;
    const std::map<std::string, QAction*>& all() const { return items_; }

  private:
    QMenu* named(QMenu* m, const char* name);
    std::map<std::string, QAction*> items_;
};

}  // namespace vb
