#include "SettingsUI/Qt/Theme/SettingsCard.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

SettingsCard::SettingsCard(std::optional<std::string> title, std::optional<std::string> subtitle,
                           QWidget* parent)
    : QFrame(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->setSpacing(spacing);
    if (title || subtitle) {
        auto* heading = new QVBoxLayout;
        heading->setSpacing(headingSpacing);
        if (title) {
            title_ = QtTheme::plainLabel(*title, this);
            title_->setFont(QtTheme::font(13, QFont::DemiBold));
            heading->addWidget(title_);
        }
        if (subtitle) {
            subtitle_ = QtTheme::plainLabel(*subtitle, this);
            subtitle_->setFont(QtTheme::font(11));
            subtitle_->setWordWrap(true);
            QPalette palette = subtitle_->palette();
            palette.setColor(QPalette::WindowText, QtTheme::color(ThemeColor::secondary));
            subtitle_->setPalette(palette);
            heading->addWidget(subtitle_);
        }
        outer->addLayout(heading);
    }
    content_ = new QVBoxLayout;
    content_->setSpacing(8);
    outer->addLayout(content_);
}

void SettingsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, cornerRadius, cornerRadius);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(QtTheme::color(ThemeColor::primary, 0.08), 1));
    painter.drawPath(shape);
}

}  // namespace wayrune
