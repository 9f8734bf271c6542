// Requests of a second start to the running copy.
#include "common/ui/front_requests.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace vb {

namespace {

// What a request says; anything else on the socket is ignored.
const QByteArray kRequest = QByteArrayLiteral("front\n");
constexpr int kWaitMs = 2000;

}  // namespace

std::string frontRequestName(const std::string& lockPath) {
    return lockPath + ".front";
}

FrontRequests::FrontRequests(const std::string& name, std::function<void()> onRequest,
                             QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onRequest_(std::move(onRequest)) {
    const QString path = QString::fromStdString(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            auto take = [this, s] {
                if (s->property("read").toBool() || s->bytesAvailable() < kRequest.size()) return;
                s->setProperty("read", true);
                const bool request = s->read(kRequest.size()) == kRequest;
                s->disconnectFromServer();
                s->deleteLater();
                if (request && onRequest_) onRequest_();
            };
            connect(s, &QLocalSocket::readyRead, this, take);
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            take();  // what came with the connection
        }
    });
}

FrontRequests::~FrontRequests() {
    server_->close();
}

bool FrontRequests::listening() const {
    return server_->isListening();
}

bool askToFront(const std::string& name) {
    QLocalSocket s;
    s.connectToServer(QString::fromStdString(name));
    if (!s.waitForConnected(kWaitMs)) return false;
    s.write(kRequest);
    const bool sent = s.waitForBytesWritten(kWaitMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(kWaitMs);
    return sent;
}

void bringToFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vb
