#include "SettingsUI/Qt/Pages/WrappedLabel.hpp"

namespace wayrune {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    return QLabel::heightForWidth(width) + slack;
}

QSize WrappedLabel::sizeHint() const {
    return QLabel::sizeHint() + QSize(0, slack);
}

QSize WrappedLabel::minimumSizeHint() const {
    return QLabel::minimumSizeHint() + QSize(0, slack);
}

}  // namespace wayrune
