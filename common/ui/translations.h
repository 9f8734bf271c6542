// Qt's own Japanese texts (standard buttons, file, colour and print dialogs).
#pragma once

class QCoreApplication;

namespace vb {

// Loads Qt's Japanese translations into the application; false when they are not installed.
bool installJapaneseTranslations(QCoreApplication& app);

}  // namespace vb
