// FormRitu, the elevation palette: loaded by RituOpen at the top of the tool column. Its load
// opens the elevation editor's menus and shows face 1; its unload closes them. The editing
// commands of the palette belong to the elevation editor.
#pragma once

#include <QWidget>

#include "core/app.h"

namespace brak {

class FormRitu : public QWidget {
    Q_OBJECT
  public:
    FormRitu(App& app, QWidget* parent = nullptr);
    ~FormRitu() override;

  private:
    App& app_;
};

}  // namespace brak
