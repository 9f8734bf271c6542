// Single-instance locks.
#include "common/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace vb {

std::unique_ptr<QLockFile> takeInstanceLock(const std::string& lockFolder,
                                            const std::string& program, const std::string& appDir) {
    QDir().mkpath(QString::fromStdString(lockFolder));
    QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(appDir), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    QString path =
        QDir(QString::fromStdString(lockFolder))
            .filePath(QString::fromStdString(program) + "-" + QString::fromLatin1(key) + ".lock");
    auto lock = std::make_unique<QLockFile>(path);
    // A lock is never stale by age: a copy that is still starting holds it. One left by a copy
    // that died is taken over, since its process no longer runs.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

std::string runtimeFolder() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    return runtime.toStdString();
}

}  // namespace vb
