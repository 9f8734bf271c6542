// The CG panel list "CGパネル一覧・変更" (Formkici), five panels of the current floor to a page
// with a "変更" button each; the change dialog "CGパネル変更" (Formkicisy) of one panel with its
// heights, width, texture or colour, "移動" and "削除"; and the move dialog "配置位置移動"
// (Formkicimv). They show the logic's state (panels/panel_list.h) and forward their events.
#pragma once

#include <QDialog>

#include <array>

#include "core/app.h"
#include "panels/panel_list.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brak {

// Shows a dialog application-modal and returns when it has finished. Unlike exec(), hiding the
// dialog meanwhile does not end it (the list hides itself while the change dialog is open).
void runModal(QDialog& dialog);

class Formkici : public QDialog {
    Q_OBJECT
  public:
    explicit Formkici(App& app, QWidget* parent = nullptr);
    ~Formkici() override;

    // The palette's "一覧・変更": the list shown modally until "閉じる".
    static void showList(App& app, QWidget* parent);

    QLabel* label(int column, int row) const { return labels_[size_t(row)][size_t(column - 1)]; }
    QPushButton* change(int row) const { return change_[size_t(row - 1)]; }
    QLabel* picture(int row) const { return pictures_[size_t(row - 1)]; }
    QPushButton* command(int k) const { return commands_[size_t(k - 1)]; }
    const PanelListPage& page() const { return page_; }

    void done(int result) override;

  private:
    void CgPanelListShow();
    void Command5_Click(int row);
    template <class F>
    void guarded(F&& f);

    App& app_;
    PanelListPage page_;
    // Label1 … Label13 of the header (row 0) and of rows 1 to 5.
    std::array<std::array<QLabel*, 13>, 6> labels_{};
    std::array<QPushButton*, 5> change_{};
    std::array<QLabel*, 5> pictures_{};
    std::array<QPushButton*, 4> commands_{};
};

class Formkicisy : public QDialog {
    Q_OBJECT
  public:
    // Loads the dialog for panel PickPhase and hides `list` (when given).
    Formkicisy(App& app, QWidget* list, QWidget* parent = nullptr);

    QLineEdit* box(int k) const { return boxes_[size_t(k)]; }
    QLabel* corner(int k) const { return corners_[size_t(k)]; }
    QLabel* number() const { return number_; }
    QLabel* kindName() const { return kindName_; }
    QLabel* picture() const { return picture_; }
    QPushButton* apply() const { return apply_; }
    QPushButton* cancel() const { return cancel_; }
    QPushButton* move() const { return move_; }
    QPushButton* remove() const { return remove_; }
    const PanelChangeView& view() const { return view_; }

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showPicture();
    void textureClick();
    void colourClick();
    template <class F>
    void guarded(F&& f);

    App& app_;
    PanelChangeView view_;
    std::array<QLineEdit*, 5> boxes_{};
    std::array<QLabel*, 6> corners_{};
    QLabel* number_ = nullptr;
    QLabel* kindName_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* move_ = nullptr;
    QPushButton* remove_ = nullptr;
    bool unloaded_ = false;
};

class Formkicimv : public QDialog {
    Q_OBJECT
  public:
    explicit Formkicimv(App& app, QWidget* parent = nullptr);

    QPushButton* direction(int k) const { return buttons_[size_t(k)]; }
    QLineEdit* distance() const { return distance_; }
    QPushButton* cancel() const { return cancel_; }

  private:
    App& app_;
    std::array<QPushButton*, 4> buttons_{};
    QLineEdit* distance_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace brak
