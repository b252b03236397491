#pragma once

#include <QWidget>
#include <optional>

#include "FloatingHUD/Model/HUDHoverPreview.hpp"

namespace wayrune {

// The preview bar's content: symbol, path or message (shortened in the middle) and the
// hint, which is never shortened. Empty when there is no preview.
class HUDHoverPreviewView final : public QWidget {
    Q_OBJECT
public:
    explicit HUDHoverPreviewView(QWidget* parent);
    void setPreview(std::optional<HUDHoverPreview> preview);
    const std::optional<HUDHoverPreview>& preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HUDHoverPreview> preview_;
};

}  // namespace wayrune
