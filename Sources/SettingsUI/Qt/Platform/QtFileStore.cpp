#include "SettingsUI/Qt/Platform/QtFileStore.hpp"

#include <QFile>
#include <QSaveFile>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

void QtFileStore::writeAtomically(const std::string& path, const std::string& data) {
    QSaveFile file(QString::fromStdString(path));
    const auto fail = [&] {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw WayruneError::storage("cannot write " + path + ": " + reason);
    };
    if (!file.open(QIODevice::WriteOnly)) {
        fail();
    }
    if (file.write(data.data(), static_cast<qint64>(data.size())) !=
        static_cast<qint64>(data.size())) {
        fail();
    }
    if (!file.commit()) {
        throw WayruneError::storage("cannot write " + path + ": " +
                                    file.errorString().toStdString());
    }
}

std::string QtFileStore::readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw WayruneError::storage("cannot read " + path + ": " +
                                    file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw WayruneError::storage("cannot read " + path + ": " +
                                    file.errorString().toStdString());
    }
    return bytes.toStdString();
}

}  // namespace wayrune
