#pragma once

#include <QLabel>

namespace wayrune {

// A one-line label for outside text that shortens it in the middle to fit its width, so
// both the start and the end of a long path or key stay visible. Always plain text; the
// full text is its escaped tooltip.
class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QString fullText_;
};

}  // namespace wayrune
