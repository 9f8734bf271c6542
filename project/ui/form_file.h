// FormFile "ファイル選択": choose a drawing set from a folder's index, start a new one or
// delete one with all its files.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "core/app.h"
#include "project/set_selection.h"
#include "project/ui/dialog_support.h"

namespace brak::ui {

class FormFile : public QDialog {
    Q_OBJECT
  public:
    FormFile(App& app, QWidget* parent);
    ~FormFile() override;
    SetSelection::Outcome outcome() const { return outcome_; }
    // Lists the folder shown again (FormFile.IdxRead).
    void IdxRead();

    QLineEdit* folderText() const { return text1_; }
    FolderList* folderList() const { return dir1_; }
    QLabel* nameCell(int row) const { return names_[static_cast<size_t>(row)]; }
    QLabel* countLabel() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void leave();
    void showPage();
    void colourRows();
    void finish(SetSelection::Outcome o);

    App& app_;
    SetSelection sel_;
    SetSelection::Outcome outcome_ = SetSelection::Outcome::StayOpen;
    QLabel* count_;
    QLineEdit* text1_;
    QString confirmedFolder_;  // the folder text last told about (or opened with)
    FolderList* dir1_;
    std::array<std::array<QLabel*, 11>, 12> cells_{};
    std::array<QLabel*, 12> names_{};
};

// The File menu's "ファイル名設定": shows the selection dialog and, after 新規作成, the
// new-set settings.
void showFileSelection(App& app, QWidget* parent);

}  // namespace brak::ui
