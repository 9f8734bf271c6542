// FormMuKi, the registered-symbol picker "登録記号呼出": lists the 60 symbols of the plan or a
// drafting library, previews the chosen one in four quarter turns, and hands the choice and
// its angle back to the tool window that opened it.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app.h"
#include "core/qimage_canvas.h"
#include "symbols/symbol_library.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brak {

// The captions a tool window keeps for the picker's choice, for a caller without its own.
struct SymbolPickerResult {
    std::string symbolCaption;  // the chosen entry: two digits and the 8-byte name
    std::string angleCaption;   // "0", "90", "180" or "270"
    std::string libraryLabel;   // the listed library: "", "標準記号" or "フラット記号"
};

// Where the picker writes: the calling tool window's caption strings (the plan tool window's
// symbolCaption and angleCaption, or a SymbolPickerResult). libraryLabel may be null.
struct SymbolPickerTarget {
    std::string* symbolCaption = nullptr;
    std::string* angleCaption = nullptr;
    std::string* libraryLabel = nullptr;

    static SymbolPickerTarget of(SymbolPickerResult& r) {
        return {&r.symbolCaption, &r.angleCaption, &r.libraryLabel};
    }
};

// What the picker is opened with.
struct SymbolPickerRequest {
    int editMode = 0;           // 0 the plan library, 3 a drafting library, else an empty list
    bool standardDraft = true;  // mode 3: "標準記号" (true) or "フラット記号" (false)
    SymbolPickerTarget target;  // read at load for Text1, written by an angle button
    // Called when the picker closes, by an angle button or by cancel, when the symbol caption
    // of the target is not empty: the caller selects its registered-symbol option there.
    std::function<void()> onUnload;
};

class FormMuKi : public QDialog {
    Q_OBJECT
  public:
    // Loads the picker: centres it on the screen and fills the list (KigoListLoad); Text1
    // starts with the target's symbol caption.
    FormMuKi(App& app, SymbolPickerRequest request, QWidget* parent = nullptr);
    ~FormMuKi() override;

    // Loads the picker and shows it modally; returns when it has been unloaded.
    static void pick(App& app, SymbolPickerRequest request, QWidget* parent = nullptr);

    // The controls, for the callers' and the tests' eyes.
    QLineEdit* Text1() const { return text1_; }
    QLabel* Label1() const { return label1_; }
    QListWidget* List1() const { return list1_; }
    QPushButton* Command1(int index) const { return command1_[static_cast<size_t>(index)]; }
    QPushButton* Command2() const { return command2_; }
    QWidget* Picture1(int index) const { return picture1_[static_cast<size_t>(index)]; }
    const QImageCanvas& previewCanvas(int index) const {
        return *canvases_[static_cast<size_t>(index)];
    }

    void done(int result) override;

  private:
    void List1_Click(int row);
    void Command1_Click(int index);
    void Form_Unload();
    template <class F>
    void guarded(F&& f);

    App& app_;
    SymbolPickerRequest request_;
    std::optional<SymbolLibrary> library_;
    bool unloaded_ = false;
    int previewedRow_ = -1;

    QLineEdit* text1_ = nullptr;
    QLabel* label1_ = nullptr;
    QListWidget* list1_ = nullptr;
    std::array<std::unique_ptr<QImageCanvas>, 4> canvases_;
    std::array<QWidget*, 4> picture1_{};
    std::array<QPushButton*, 4> command1_{};
    QPushButton* command2_ = nullptr;
};

}  // namespace brak
