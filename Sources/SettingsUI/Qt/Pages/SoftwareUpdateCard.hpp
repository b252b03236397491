#pragma once

#include <vector>

#include <QWidget>

#include "SettingsUI/Pages/Updates/SoftwareUpdateCardModel.hpp"
#include "SettingsUI/Qt/Pages/DeferredRedraw.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

class QPushButton;
class QVBoxLayout;

namespace wayrune {

// The software-update card: the running version, the last check and its outcome. Links
// open in the desktop's browser; the checksum goes through the clipboard.
class SoftwareUpdateCard final : public QWidget {
    Q_OBJECT

public:
    explicit SoftwareUpdateCard(SettingsPageContext context, QWidget* parent = nullptr);

    QPushButton* checkButton() const { return checkButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();

    SoftwareUpdateCardModel model_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    DeferredRedraw redraw_{*this, [this] {
            rebuild();
    }};
    std::vector<Subscription> subscriptions_;
};

}  // namespace wayrune
