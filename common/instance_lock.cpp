// Single-instance locks.
#include "common/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vb {

std::string instanceLockPath(const std::string& lockFolder, const std::string& program,
                             const std::string& appDir) {
    QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(appDir), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir(QString::fromStdString(lockFolder))
        .filePath(QString::fromStdString(program) + "-" + QString::fromLatin1(key) + ".lock")
        .toStdString();
}

std::unique_ptr<QLockFile> takeInstanceLock(const std::string& lockFolder,
                                            const std::string& program, const std::string& appDir) {
    QDir().mkpath(QString::fromStdString(lockFolder));
    auto lock = std::make_unique<QLockFile>(
        QString::fromStdString(instanceLockPath(lockFolder, program, appDir)));
    // A lock is never stale by age: a copy that is still starting holds it. One left by a copy
    // that died is taken over, since its process no longer runs.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

std::string runtimeFolder() {
    // Read from the environment (see ensureRuntimeFolder), not through QStandardPaths, which
    // warns when the variable is unset.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime.toStdString();
    return QDir::tempPath().toStdString();
}

}  // namespace vb
