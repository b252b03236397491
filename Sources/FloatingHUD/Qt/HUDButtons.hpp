#pragma once

#include "FloatingHUD/Qt/HUDElementView.hpp"

namespace wayrune {

// A recent folder: symbol, name and the shortcut badge on a rounded chip. An unavailable
// folder is drawn faded and ignores clicks, but still reports the pointer, so the bar can
// show why.
class FolderChipButton final : public HUDElementView {
    Q_OBJECT
public:
    using HUDElementView::HUDElementView;
    void setChip(HUDChip chip);
    const HUDChip& chip() const { return *chip_; }

protected:
    const HUDHover* hover() const override { return chip_ ? &chip_->hover : nullptr; }
    std::optional<HUDAction> clickAction() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HUDChip> chip_;
};

// A tinted pill with a symbol and a short title (undo, chat recognition, suggestion).
class HUDActionPillButton final : public HUDElementView {
    Q_OBJECT
public:
    using HUDElementView::HUDElementView;
    void setPill(HUDPill pill);

protected:
    const HUDHover* hover() const override { return pill_ ? &pill_->hover : nullptr; }
    std::optional<HUDAction> clickAction() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HUDPill> pill_;
};

// A borderless square symbol button (the hide button).
class HUDIconButton final : public HUDElementView {
    Q_OBJECT
public:
    using HUDElementView::HUDElementView;
    void setButton(HUDIconButtonDescription button);

protected:
    std::optional<HUDAction> clickAction() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HUDIconButtonDescription> button_;
};

}  // namespace wayrune
