#pragma once

#include <QLabel>

namespace wayrune {

// A word-wrapped label that keeps its last line whole. QLabel measures a wrapped text a
// pixel short of how it draws lines holding glyphs of a fallback font (Chinese beside
// Latin) and centres what it draws in what it measured, so the last line's lowest strokes
// (underscores first) fall outside and are cut off. This one asks for a little more
// height than QLabel measures.
class WrappedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // A pixel above and below the text as QLabel centres it.
    static constexpr int slack = 2;
};

}  // namespace wayrune
