#include "WayruneApp/Qt/SingleInstance.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>

namespace wayrune {

namespace {

constexpr int handOverTimeoutMs = 1000;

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

bool SingleInstance::handOverToRunningInstance(const std::vector<std::string>& arguments) {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(handOverTimeoutMs))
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
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Nobody answered on it (handOverToRunningInstance came first), so it is stale.
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (auto* socket = server_->nextPendingConnection()) {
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
