// A folder or file path in a box of fixed width: whole when it fits, else with its middle left
// out ("/home/u/…/Brakmoor/DATA/"), so that where it starts and the folder's own name both show.
// The whole path is the box's tool tip, and what the box stands for (shownPath).
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace vb {

void showPath(QLabel* label, const QString& path);
// For a box the user does not type into.
void showPath(QLineEdit* box, const QString& path);
// The whole path a box shows.
QString shownPath(const QWidget* box);

}  // namespace vb
