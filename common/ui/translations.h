// Qt's own Japanese texts (standard buttons, file, colour, font and print dialogs): Qt's
// translations, and a small table of our own for the texts they leave in English.
#pragma once

#include <QStyledItemDelegate>
#include <QTranslator>
#include <optional>

class QCoreApplication;
class QFileDialog;

namespace vb {

// The texts of Qt's dialogs that Qt's Japanese translation leaves in English, by context and
// source text. Installed after Qt's translation, so it is asked first; everything else it
// leaves to Qt's.
class SupplementTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

// The lists of a file dialog: Qt writes a file's date in the system locale's form, which on a
// desktop not set to Japanese reads "19 Dec 2026 20:28:00"; the date column is written in
// Japanese ("2026/12/19 20:28") from the file's own time.
class FileDateDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text of a date cell of a file list; none for any other cell.
    std::optional<QString> dateText(const QModelIndex& index) const;
    // The widest text a date cell can hold in `font`: a date of two-digit month, day and hour,
    // every digit the font's widest.
    static QString widestDateText(const QFont& font);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Gives a file dialog's lists their dates in Japanese, and its date column the width of the
// widest date it can show, whatever the hour and whatever width a dialog of an earlier run left
// in Qt's saved state. Done for every file dialog as it is shown; a file dialog laid inside
// another window, which is never shown as a dialog, calls it itself.
void showFileDatesInJapanese(QFileDialog& dialog);

// The sample a font dialog opens with: kana, kanji and Latin letters, in place of Qt's Latin
// "AaBbYyZz".
QString japaneseFontSample();

// Loads Qt's Japanese translations into the application, then ours after them, gives every
// font dialog the Japanese sample, every file dialog Japanese dates and every dialog the width
// its title bar needs to show the title whole; false when Qt's translations are not installed
// (ours, the sample and the width are installed all the same).
bool installJapaneseTranslations(QCoreApplication& app);

}  // namespace vb
