// FormLogo: the splash window shown for five seconds at start-up: no border or caption, white,
// centred on the screen, not in the task bar, taking no input.
#pragma once

#include <QWidget>

namespace brak {

class FormLogo : public QWidget {
    Q_OBJECT
  public:
    explicit FormLogo(QWidget* parent = nullptr);
    // Centres the window on its screen (the Load event).
    void centre();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brak
