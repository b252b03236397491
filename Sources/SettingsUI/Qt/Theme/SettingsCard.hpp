#pragma once

#include <optional>
#include <string>

#include <QFrame>

class QVBoxLayout;
class QLabel;

namespace wayrune {

// The titled card that frames every section of a settings page: an optional heading
// (title, then one subtitle line in the secondary colour), then the caller's content, on
// the control-background colour with a faint outline and rounded corners. Without title
// and subtitle there is no heading block at all.
class SettingsCard final : public QFrame {
    Q_OBJECT

public:
    static constexpr int padding = 16;
    static constexpr int spacing = 12;
    static constexpr int headingSpacing = 3;
    static constexpr qreal cornerRadius = 12;

    SettingsCard(std::optional<std::string> title, std::optional<std::string> subtitle,
                 QWidget* parent = nullptr);

    // Where the caller puts the card's body.
    QVBoxLayout* contentLayout() const { return content_; }
    // Null when absent.
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};

}  // namespace wayrune
