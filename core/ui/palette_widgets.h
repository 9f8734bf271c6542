// Small pieces the tool windows built on layouts share: a background colour for a window or a
// control, and an option button whose checked state the window's state sets, not its group.
#pragma once

#include <QColor>
#include <QString>

class QRadioButton;
class QWidget;

namespace brak {

void fillBackground(QWidget* w, const QColor& c);
QRadioButton* stateOption(const QString& caption, const QString& name, QWidget* parent,
                          const QColor& background);

}  // namespace brak
