// The application of GARVINE's window tests, set up once for the whole test program as GARVINE's
// main() sets itself up: its font and Qt's Japanese texts.
#pragma once

#include <QApplication>

#include "common/ui/translations.h"
#include "support/text_fit.h"

inline void ensureGarvineApp() {
    static int argc = 1;
    static char name[] = "e2e_garvine";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return;
    new QApplication(argc, argv);
    testing_support::useProgramFont();
    vb::installJapaneseTranslations(*QCoreApplication::instance());
}
