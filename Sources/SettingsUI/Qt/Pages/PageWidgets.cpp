#include "SettingsUI/Qt/Pages/PageWidgets.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Pages/WrappedLabel.hpp"
#include "SettingsUI/Qt/Rules/RulesTheme.hpp"
#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune::PageWidgets {

QColor color(ThemeColor named, const QWidget* widget) {
    return RulesTheme::color(named, widget->palette());
}

QLabel* plainLabel(const std::string& text, const QFont& font, QWidget* parent, bool wrap) {
    auto* label = wrap ? new WrappedLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(QtTheme::toQString(text));
    label->setFont(font);
    return label;
}

QLabel* secondaryLabel(const std::string& text, const QFont& font, QWidget* parent, bool wrap) {
    auto* label = plainLabel(text, font, parent, wrap);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color(ThemeColor::secondary, label));
    label->setPalette(palette);
    return label;
}

QPushButton* button(const std::string& title, QWidget* parent) {
    return new QPushButton(QtTheme::buttonText(title), parent);
}

QWidget* tagPill(const TagPillContent& pill, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("tagPill"));
    const QColor tint = color(pill.color, frame);
    const QColor fill = RulesTheme::withOpacity(tint, 0.13);
    frame->setStyleSheet(QStringLiteral("QFrame#tagPill { background: rgba(%1,%2,%3,%4); "
                                        "border-radius: 8px; }")
                             .arg(fill.red())
                             .arg(fill.green())
                             .arg(fill.blue())
                             .arg(fill.alpha()));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    if (!pill.symbol.empty()) {
        auto* icon = new QLabel(frame);
        icon->setPixmap(symbolPixmap(pill.symbol, 10, tint, frame->devicePixelRatioF()));
        row->addWidget(icon);
    }
    auto* text = plainLabel(pill.text, RulesTheme::caption(frame->font()), frame);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, tint);
    text->setPalette(palette);
    row->addWidget(text);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return frame;
}

QVBoxLayout* card(const std::string& title, const std::string& subtitle, QVBoxLayout* into,
                  QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsCard"));
    const QColor outline = RulesTheme::withOpacity(color(ThemeColor::primary, frame), 0.08);
    frame->setStyleSheet(QStringLiteral("QFrame#settingsCard { background: palette(base); "
                                        "border: 1px solid rgba(%1,%2,%3,%4); "
                                        "border-radius: 12px; }")
                             .arg(outline.red())
                             .arg(outline.green())
                             .arg(outline.blue())
                             .arg(outline.alpha()));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    if (!title.empty() || !subtitle.empty()) {
        auto* heading = new QVBoxLayout;
        heading->setSpacing(3);
        if (!title.empty()) {
            heading->addWidget(plainLabel(title, RulesTheme::bodySemibold(frame->font()), frame));
        }
        if (!subtitle.empty()) {
            heading->addWidget(secondaryLabel(subtitle, RulesTheme::caption(frame->font()), frame));
        }
        layout->addLayout(heading);
    }
    into->addWidget(frame);
    return layout;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,60);"));
    return line;
}

}  // namespace wayrune::PageWidgets
