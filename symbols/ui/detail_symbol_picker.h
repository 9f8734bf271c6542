// FormMuHs, the detailed-plan symbol picker "平面詳細記号選択": lists the 99 symbols of
// MuHSdat.vtn, previews the chosen one in four quarter turns and hands the choice and its angle
// back to the detailed-plan palette.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/app.h"
#include "core/qimage_canvas.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace brak {

struct HsPickerRequest {
    std::string* symbolCaption = nullptr;  // FormHSsk.Label3: Text1 starts with it
    std::string* angleCaption = nullptr;   // FormHSsk.Label4
    // Called as the picker closes, by an angle button or by cancel, when the symbol caption is
    // not empty: the palette selects "登録記号入力" there.
    std::function<void()> onUnload;
};

class FormMuHs : public QDialog {
    Q_OBJECT
  public:
    FormMuHs(App& app, HsPickerRequest request, QWidget* parent = nullptr);
    ~FormMuHs() override;

    // Loads the picker and shows it modally; returns when it has been unloaded.
    static void pick(App& app, HsPickerRequest request, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return text1_; }
    QListWidget* List1() const { return list1_; }
    QPushButton* Command1(int index) const { return command1_[size_t(index)]; }
    QPushButton* Command2() const { return command2_; }
    const QImageCanvas& previewCanvas(int index) const { return *canvases_[size_t(index)]; }

    void done(int result) override;

  private:
    void List1_Click(int row);
    void Command1_Click(int index);

    App& app_;
    HsPickerRequest request_;
    bool unloaded_ = false;
    QLineEdit* text1_ = nullptr;
    QListWidget* list1_ = nullptr;
    std::array<std::unique_ptr<QImageCanvas>, 4> canvases_;
    std::array<QPushButton*, 4> command1_{};
    QPushButton* command2_ = nullptr;
};

}  // namespace brak
