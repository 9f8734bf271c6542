// What the plan editors' tool windows do alike with their controls: show the selected row of an
// option group.
#pragma once

#include <QRadioButton>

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

}  // namespace brak
