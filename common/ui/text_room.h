// Room for text in windows laid out in twips: the forms were drawn for narrower fonts than the
// IPA fonts we ship, so a window widens the controls whose longest text would not fit and moves
// what stands to their right (and grows itself) to keep every text whole.
#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

namespace vb {

// The texts a control must be able to show besides the one it holds now (a field's longest
// value, a cell's widest entry). fitToText makes room for the widest of them.
void reserveText(QWidget* control, const QStringList& texts);

// The width `control` needs to show `text` whole in its own font: the text plus the frame,
// margins, indicator or arrow the control draws around it.
int widthToShow(const QWidget* control, const QString& text);

// Makes room in `window` (and, first, in every container inside it) for the widest text of
// each label, field, button, list and group title: such a control grows to the right, the
// controls standing to its right in the same band move right by as much (a label's text never
// runs under the control after it), controls of one column (the same left edge and width) grow
// together, controls lined up on one left edge stay lined up, and the window grows by what its
// contents grew. Nothing moves left or shrinks. Call it when the window is built.
void fitToText(QWidget* window);

// The standard file dialog shows its places and its files' size, kind and date whole: the size
// and kind columns take the width of their texts as the folder is read, the date column that of
// the widest date, and the name takes the rest of a dialog wide enough for all of them.
void fitFileDialog(QFileDialog& dialog);

// The width a window needs for a window manager to show `title` whole in its title bar: the
// title in a bold face of the window's font, with room for the bar's icon and buttons.
int titleBarWidth(const QWidget* window, const QString& title);

}  // namespace vb
