#include "SettingsUI/Qt/Root/BannerOverlayView.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

namespace {

constexpr int shadowMargin = BannerOverlayView::shadowRadius + BannerOverlayView::shadowOffset;
constexpr int maximumLines = 2;
constexpr double calloutPointSize = 12;

}  // namespace

BannerOverlayView::BannerOverlayView(QWidget* parent)
    : QWidget(parent), animation_(this, "presence") {
    setFont(QtTheme::font(calloutPointSize));
    animation_.setDuration(animationMilliseconds);
    animation_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&animation_, &QPropertyAnimation::finished, this, [this] {
        if (!banner_) {
            leaving_.reset();
            hide();
        }
    });
    hide();
    if (parent != nullptr) {
        parent->installEventFilter(this);  // to follow the page area's size
    }
}

bool BannerOverlayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        placeInParent();
    }
    return QWidget::eventFilter(watched, event);
}

void BannerOverlayView::present(const std::optional<BannerPresentation>& banner) {
    const bool wasShown = banner_.has_value();
    if (banner) {
        banner_ = banner;
        leaving_.reset();
        // Drawn, not a label: a screen reader reads the message by this name.
        setAccessibleName(QtTheme::toQString(banner->message));
        show();
        raise();
        placeInParent();
        if (!wasShown) {
            animation_.stop();
            animation_.setStartValue(presence_);
            animation_.setEndValue(1.0);
            animation_.start();
        }
        update();
        return;
    }
    if (!wasShown) {
        return;
    }
    leaving_ = banner_;
    banner_.reset();
    setAccessibleName({});
    animation_.stop();
    animation_.setStartValue(presence_);
    animation_.setEndValue(0.0);
    animation_.start();
}

void BannerOverlayView::settle() {
    if (animation_.state() == QAbstractAnimation::Running) {
        animation_.setCurrentTime(animation_.duration());
    }
}

void BannerOverlayView::setPresence(qreal presence) {
    presence_ = presence;
    placeInParent();
    update();
}

int BannerOverlayView::panelHeight(int width) const {
    const int textWidth = width - 2 * horizontalPadding - symbolSize - closeSize - 3 * spacing;
    QFontMetrics metrics(font());
    const auto& shown = banner_ ? banner_ : leaving_;
    const QString message = shown ? QtTheme::toQString(shown->message) : QString();
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(textWidth, 1), 10000), Qt::TextWordWrap, message);
    const int lines =
        std::clamp(bounds.height() / std::max(metrics.lineSpacing(), 1), 1, maximumLines);
    return std::max(symbolSize, lines * metrics.lineSpacing()) + 2 * verticalPadding;
}

void BannerOverlayView::placeInParent() {
    if (parentWidget() == nullptr) {
        return;
    }
    const QRect area = parentWidget()->rect();
    const int panelWidth = std::max(0, std::min(area.width() - 2 * sideInset, maximumWidth));
    const int height = panelHeight(panelWidth);
    const int restingTop = area.height() - bottomInset - height;
    const int hiddenTop = area.height();
    const int top = static_cast<int>(hiddenTop + (restingTop - hiddenTop) * presence_);
    setGeometry((area.width() - panelWidth) / 2 - shadowMargin, top - shadowMargin,
                panelWidth + 2 * shadowMargin, height + 2 * shadowMargin);
}

QRect BannerOverlayView::panelRect() const {
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

QRect BannerOverlayView::closeButtonRect() const {
    const QRect panel = panelRect();
    return {panel.right() - horizontalPadding - closeSize + 1, panel.center().y() - closeSize / 2,
            closeSize, closeSize};
}

QRect BannerOverlayView::messageRect() const {
    const QRect panel = panelRect();
    const int left = panel.left() + horizontalPadding + symbolSize + spacing;
    const int right = closeButtonRect().left() - std::max(spacing, 8);
    return {left, panel.top() + verticalPadding, std::max(0, right - left),
            panel.height() - 2 * verticalPadding};
}

QString BannerOverlayView::displayedMessage() const {
    const auto& shown = banner_ ? banner_ : leaving_;
    if (!shown) {
        return {};
    }
    const QString message = QtTheme::toQString(shown->message);
    const int width = std::max(messageRect().width(), 1);
    QTextLayout layout(message, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    while (lines.size() < maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        lines.append(message.mid(line.textStart(), line.textLength()));
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < message.size() && !lines.isEmpty()) {
        // The rest does not fit: the second line ends in an ellipsis.
        const QString rest = message.mid(consumed - lines.last().size());
        lines.last() = QFontMetrics(font()).elidedText(rest, Qt::ElideRight, width);
    }
    return lines.join(QLatin1Char('\n'));
}

void BannerOverlayView::paintEvent(QPaintEvent*) {
    const auto& shown = banner_ ? banner_ : leaving_;
    if (!shown) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(presence_, 0.0, 1.0));
    const QRectF panel = panelRect();

    // A soft shadow: black at 14 % spread over the blur radius, shifted downwards.
    for (int step = shadowRadius; step >= 1; --step) {
        QPainterPath ring;
        ring.addRoundedRect(panel.adjusted(-step, -step + shadowOffset, step, step + shadowOffset),
                            10 + step, 10 + step);
        painter.fillPath(ring, QColor(0, 0, 0, static_cast<int>(255 * 0.14 / shadowRadius)));
    }
    QPainterPath shape;
    shape.addRoundedRect(panel, 10, 10);
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.96F);
    painter.fillPath(shape, material);
    const QColor tint = QtTheme::color(shown->tint);
    QColor outline = tint;
    outline.setAlphaF(0.35F);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);

    const int symbolTop = static_cast<int>(panel.center().y()) - symbolSize / 2;
    painter.drawPixmap(static_cast<int>(panel.left()) + horizontalPadding, symbolTop,
                       symbolPixmap(shown->symbolName, symbolSize, tint, devicePixelRatioF()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(messageRect(), Qt::AlignVCenter | Qt::AlignLeft, displayedMessage());
    painter.drawPixmap(closeButtonRect().topLeft(),
                       symbolPixmap(SettingsRootModel::bannerCloseSymbolName, closeSize,
                                    QtTheme::color(ThemeColor::secondary), devicePixelRatioF()));
}

void BannerOverlayView::mousePressEvent(QMouseEvent* event) {
    if (banner_ && closeButtonRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        if (onClose) {
            onClose();
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace wayrune
