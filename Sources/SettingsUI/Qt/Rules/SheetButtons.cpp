#include "SettingsUI/Qt/Rules/SheetButtons.hpp"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune {

void addSheetButtons(QDialog& sheet, QBoxLayout& layout, std::string_view cancelText,
                     std::string_view confirmText) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QtTheme::buttonText(cancelText), &sheet);
    auto* confirm = new QPushButton(QtTheme::buttonText(confirmText), &sheet);
    confirm->setDefault(true);
    confirm->setAutoDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &sheet, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout.addLayout(buttons);
}

}  // namespace wayrune
