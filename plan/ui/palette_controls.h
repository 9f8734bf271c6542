// What the plan editors' tool windows do alike with their controls: show the selected row of an
// option group, and filter the keys typed into a number box.
#pragma once

#include <QRadioButton>
#include <functional>

class QKeyEvent;

namespace brak {

// Checks option `selected` of the group and clears the others, firing no click.
template <class Options>
void showSelectedOption(const Options& options, int selected) {
    int k = 0;
    for (QRadioButton* b : options) {
        b->setAutoExclusive(false);
        b->setChecked(k++ == selected);
        b->setAutoExclusive(true);
    }
}

// Whether a key pressed in a number box is refused: the erase, move and tab keys pass; a typed
// character passes when `accepted` takes its code.
bool keyRefused(const QKeyEvent* key, const std::function<bool(int)>& accepted);

}  // namespace brak
