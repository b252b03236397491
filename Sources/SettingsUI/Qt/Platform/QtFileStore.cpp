#include "SettingsUI/Qt/Platform/QtFileStore.hpp"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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

FileStore::OpenedFile QtFileStore::openForReading(const std::string& path) {
    // A standard stream, since the memory store's thread reads it and Qt's files belong to
    // the thread that made them.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        throw WayruneError::storage("cannot read " + path + ": " +
                                    (error ? error.message() : std::string("not a file")));
    }
    auto stream = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*stream) {
        throw WayruneError::storage("cannot read " + path + ": " + std::strerror(errno));
    }
    const auto size = std::filesystem::file_size(path, error);
    return {std::move(stream), error ? 0 : static_cast<std::uint64_t>(size)};
}

}  // namespace wayrune
