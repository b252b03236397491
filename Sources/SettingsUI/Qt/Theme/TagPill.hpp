#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QWidget>

namespace wayrune {

// A small coloured capsule naming a kind or a state: an optional symbol, then the text,
// both in `color`, on the same colour at 13 % opacity. The text is drawn as plain text.
class TagPill final : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 3;
    static constexpr int spacing = 4;
    static constexpr int symbolSize = 10;

    TagPill(std::string text, QColor color, std::optional<std::string> symbolName = std::nullopt,
            QWidget* parent = nullptr);

    const std::string& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    QColor color_;
    std::optional<std::string> symbolName_;
};

}  // namespace wayrune
