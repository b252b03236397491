#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;

namespace wayrune {

// One running application per user: the first start listens on a local socket in the
// user's runtime folder; a later start hands its arguments to it and ends, and the first
// reopens (shows its settings window). The socket is owner-only.
//
// A socket's path holds at most 107 bytes; a runtime folder deep enough to exceed that
// gets a socket in the abstract namespace instead, named after the path, so two starts
// with the same folders still meet. Such a name has no file permissions, so both ends
// take only a peer of this user.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    using ReopenHandler = std::function<void(const std::vector<std::string>& arguments)>;

    // "$XDG_RUNTIME_DIR/com.wayrune.app.socket", else "/tmp/com.wayrune.app-<uid>.socket".
    static QString socketPath();

    explicit SingleInstance(QString path = socketPath(), QObject* parent = nullptr);

    // True when another instance took the arguments (this one should end).
    bool handOverToRunningInstance(const std::vector<std::string>& arguments);
    // Starts listening; false when the socket cannot be made (the application runs on
    // without it).
    bool listen(ReopenHandler onReopen);

private:
    bool usesAbstractName() const;
    QString serverName() const;

    QString path_;
    QLocalServer* server_ = nullptr;
    ReopenHandler onReopen_;
};

}  // namespace wayrune
