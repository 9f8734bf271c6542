// FormKihon "基本設定": name, folder and main building settings of a drawing set.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "core/app.h"
#include "project/ui/dialog_support.h"

namespace brak::ui {

class FormKihon : public QDialog {
    Q_OBJECT
  public:
    FormKihon(App& app, QWidget* parent);

    QLineEdit* nameField() const { return text1_; }
    QLineEdit* moduleField() const { return text2_; }
    QLineEdit* folderField() const { return text6_; }
    QLineEdit* eaveField(int i) const { return text5_[static_cast<size_t>(i)]; }
    QComboBox* floorsList() const { return combo1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void fill();
    void showValues();
    void enableFloors();
    // Checks a field being left; a refused value beeps and takes the focus back.
    void leave(QLineEdit* field);
    QString promptOf(QObject* w) const;

    App& app_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QLineEdit* text4_;
    QLineEdit* text6_;
    std::array<QLineEdit*, 5> text5_{};
    std::array<QLabel*, 10> label2_{};
    QComboBox* combo1_;
    QComboBox* combo2_;
    FolderList* dir1_;
    bool refocusing_ = false;
};

}  // namespace brak::ui
