#include "WayruneApp/Qt/SingleInstance.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>

namespace wayrune {

namespace {

constexpr int handOverTimeoutMs = 1000;

// The longest path a local socket's address holds, its terminating zero left out.
constexpr qsizetype longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// Whether the other end of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::getuid();
}

QByteArray encode(const std::vector<std::string>& arguments) {
    QByteArray bytes;
    for (const auto& argument : arguments) {
        bytes.append(argument.data(), static_cast<qsizetype>(argument.size()));
        bytes.append('\0');
    }
    return bytes;
}

std::vector<std::string> decode(const QByteArray& bytes) {
    std::vector<std::string> arguments;
    for (const auto& part : bytes.split('\0'))
        arguments.emplace_back(part.constData(), static_cast<std::size_t>(part.size()));
    if (!arguments.empty() && arguments.back().empty())
        arguments.pop_back();
    return arguments;
}

}  // namespace

QString SingleInstance::socketPath() {
    if (const auto runtime = XDGBaseDirectories::runtimeDir(currentProcessEnvironment()))
        return QString::fromStdString((*runtime / "com.wayrune.app.socket").string());
    return QStringLiteral("/tmp/com.wayrune.app-%1.socket").arg(::getuid());
}

SingleInstance::SingleInstance(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {}

bool SingleInstance::usesAbstractName() const {
    return path_.toLocal8Bit().size() > longestSocketPath;
}

QString SingleInstance::serverName() const {
    if (!usesAbstractName())
        return path_;
    const auto digest = QCryptographicHash::hash(path_.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("com.wayrune.app-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(digest.toHex().left(32)));
}

bool SingleInstance::handOverToRunningInstance(const std::vector<std::string>& arguments) {
    QLocalSocket socket;
    if (usesAbstractName())
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    // Anyone may listen on an abstract name; only this user's instance takes the start.
    if (!peerIsThisUser(socket))
        return false;
    socket.write(encode(arguments));
    socket.flush();
    socket.waitForBytesWritten(handOverTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(ReopenHandler onReopen) {
    onReopen_ = std::move(onReopen);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(usesAbstractName() ? QLocalServer::AbstractNamespaceOption
                                                 : QLocalServer::UserAccessOption);
    if (!server_->listen(serverName())) {
        // Nobody answered on it (handOverToRunningInstance came first), so it is stale.
        // An abstract name leaves no file behind, so there is nothing to remove.
        if (usesAbstractName())
            return false;
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (auto* socket = server_->nextPendingConnection()) {
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket,
                    [socket, buffer] { buffer->append(socket->readAll()); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                socket->deleteLater();
                if (onReopen_)
                    onReopen_(decode(*buffer));
            });
        }
    });
    return true;
}

}  // namespace wayrune
