#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace {

// The widget tests need one application object for the whole run; it is made before the
// first test, unless another part of the suite made it already.
class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // The widget tests draw offscreen, also when run by hand on a desktop.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (QApplication::instance() == nullptr) {
            application_ = std::make_unique<QApplication>(argc_, argv_);
            // Drawings (and the review snapshots) do not depend on the desktop's style.
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        }
        // The icon theme the setup script installs; the offscreen platform names none.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "SettingsUIQt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
