// FormPRset "環境設定": the working folders, the plotter output and the module proposed for
// new sets, kept in Muprset.isu. Shown modeless.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>

#include "core/app.h"
#include "project/env_settings.h"
#include "project/ui/dialog_support.h"

namespace brak::ui {

class FormPRset : public QDialog {
    Q_OBJECT
  public:
    FormPRset(App& app, QWidget* parent);

    // Called when the dialog closes (after 設定, 取消 or the close box): the main window is
    // enabled again and, in the output modes, the output window refreshes its settings.
    std::function<void()> onClosed;

    QLineEdit* folderText(int i) const { return folders_[static_cast<size_t>(i)]; }
    QRadioButton* option(int i) const { return options_[static_cast<size_t>(i)]; }
    QComboBox* plotterList(int i) const { return combo1_[static_cast<size_t>(i)]; }
    QComboBox* serialList(int i) const { return combo2_[static_cast<size_t>(i)]; }
    QGroupBox* serialFrame() const { return frame3_; }
    QLineEdit* moduleField() const { return text4_; }
    QPushButton* cancelButton() const { return cancel_; }
    FolderList* folderList() const { return dir1_; }

    // The 14 items as the controls hold them.
    SettingsItems items() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

  private:
    void place(const SettingsItems& items);
    void dependentStates();
    void store();

    App& app_;
    std::array<QLineEdit*, 3> folders_{};
    std::array<QRadioButton*, 3> options_{};
    std::array<QComboBox*, 5> combo1_{};
    std::array<QComboBox*, 5> combo2_{};
    std::array<QLabel*, 5> label2_{};
    QGroupBox* frame3_;
    QLineEdit* text4_;
    QPushButton* cancel_;
    FolderList* dir1_;
};

}  // namespace brak::ui
