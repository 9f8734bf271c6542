// A second start of a program that runs already: instead of ending unseen, it asks the running
// copy, over a local socket of the user's beside that copy's instance lock, to bring its window
// to the front, and ends.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QLocalServer;
class QWidget;

namespace vb {

// The socket of the copy that holds the instance lock `lockPath`.
std::string frontRequestName(const std::string& lockPath);

// The running copy's end: calls `onRequest` for each request that comes. Made while the
// instance lock is held, so a socket left by a copy that died is taken over.
class FrontRequests : public QObject {
    Q_OBJECT
  public:
    FrontRequests(const std::string& name, std::function<void()> onRequest,
                  QObject* parent = nullptr);
    ~FrontRequests() override;
    bool listening() const;

  private:
    QLocalServer* server_;
    std::function<void()> onRequest_;
};

// The second start's end: asks the copy listening at `name`; false when none answered.
bool askToFront(const std::string& name);

// Shows the window over the others, restored when it was minimised, and gives it the focus.
void bringToFront(QWidget* window);

}  // namespace vb
