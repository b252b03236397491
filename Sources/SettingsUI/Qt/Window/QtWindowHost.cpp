#include "SettingsUI/Qt/Window/QtWindowHost.hpp"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QLayout>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Root/SettingsRootView.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

namespace {

// The top-level widget: reports its closing to the adapter's delegate before it hides.
// A window the user cannot resize is sized from its layout, never smaller than designed:
// whatever is added to it (a menu bar, a longer text in another language, a taller
// step) grows it, so nothing is cut off at its edges.
class WindowWidget final : public QWidget {
public:
    std::function<void()> willClose;
    // The designed size of a window of fixed size; empty for a resizable one.
    QSize designedSize;

    void fitToLayout() {
        QLayout* content = layout();
        if (designedSize.isEmpty() || content == nullptr) {
            return;
        }
        content->activate();
        const int width =
            std::max({designedSize.width(), content->totalMinimumSize().width(), this->width()});
        const int needed = content->hasHeightForWidth() ? content->totalHeightForWidth(width)
                                                        : content->totalSizeHint().height();
        const int height = std::max({designedSize.height(), needed, this->height()});
        if (size() != QSize(width, height)) {
            setFixedSize(width, height);
        }
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            fitToLayout();
        }
        return handled;
    }

    void closeEvent(QCloseEvent* event) override {
        if (willClose) {
            willClose();
        }
        event->accept();
    }
};

class QtHostedWindow final : public HostedWindow {
public:
    QtHostedWindow(const WindowOptions& options, bool isSettings) : widget_(new WindowWidget) {
        widget_->setAttribute(Qt::WA_DeleteOnClose, false);
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (options.miniaturizable) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (options.resizable) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
        widget_->setWindowFlags(flags);
        widget_->setObjectName(isSettings ? QStringLiteral("settingsWindow")
                                          : QStringLiteral("onboardingWindow"));
        widget_->resize(options.width, options.height);
        widget_->setMinimumSize(options.minimumWidth, options.minimumHeight);
        if (!options.resizable) {
            widget_->designedSize = QSize(options.width, options.height);
            widget_->setFixedSize(options.width, options.height);
        }
        setTitle(options.title);
        widget_->willClose = [this] {
            if (delegate_ != nullptr) {
                delegate_->windowWillClose(*this);
            }
        };
        auto* layout = new QVBoxLayout(widget_);
        layout->setContentsMargins(0, 0, 0, 0);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            widget_->move(screen->availableGeometry().center() - widget_->rect().center());
        }
    }

    ~QtHostedWindow() override {
        if (widget_) {
            widget_->willClose = nullptr;
            widget_->hide();
            widget_->deleteLater();  // never inside its own event handling
        }
    }

    void setContent(QWidget* content) {
        widget_->layout()->addWidget(content);
        widget_->fitToLayout();
    }
    QWidget* widget() const { return widget_; }

    void setTitle(const std::string& title) override {
        widget_->setWindowTitle(QtTheme::toQString(title));
    }
    std::string title() const override { return widget_->windowTitle().toStdString(); }
    void makeKeyAndOrderFront() override {
        widget_->fitToLayout();
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }
    void close() override {
        if (widget_->isVisible()) {
            widget_->close();
        }
    }
    bool isVisible() const override { return widget_->isVisible(); }
    void setDelegate(WindowDelegate* delegate) override { delegate_ = delegate; }
    bool capture(const std::filesystem::path& file) override {
        widget_->fitToLayout();
        return writeWidgetSnapshot(*widget_, file);
    }

private:
    QPointer<WindowWidget> widget_;
    WindowDelegate* delegate_ = nullptr;
};

}  // namespace

QtWindowHost::QtWindowHost(SettingsPageContext& context, SettingsPageCatalog catalog)
    : context_(context), catalog_(std::move(catalog)) {}

std::unique_ptr<HostedWindow> QtWindowHost::makeSettingsWindow(SettingsStore&,
                                                               const WindowOptions& options) {
    auto window = std::make_unique<QtHostedWindow>(options, true);
    window->setContent(new SettingsRootView(context_, catalog_, window->widget()));
    return window;
}

std::unique_ptr<HostedWindow> QtWindowHost::makeOnboardingWindow(SettingsStore&,
                                                                 std::function<void()> onFinish,
                                                                 const WindowOptions& options) {
    auto window = std::make_unique<QtHostedWindow>(options, false);
    window->setContent(catalog_.makeOnboarding(context_, std::move(onFinish), window->widget()));
    return window;
}

void QtWindowHost::activateApplication() {
    if (QWidget* active = QApplication::activeWindow()) {
        active->raise();
    }
}

bool writeWidgetSnapshot(QWidget& widget, const std::filesystem::path& file) {
    widget.ensurePolished();
    if (QLayout* layout = widget.layout()) {
        layout->activate();
    }
    if (widget.width() <= 0 || widget.height() <= 0) {
        return false;
    }
    const QPixmap image = widget.grab();
    if (image.isNull()) {
        return false;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return false;
    }
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(encoded) != encoded.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace wayrune
