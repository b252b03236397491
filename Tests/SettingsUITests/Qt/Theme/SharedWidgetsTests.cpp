#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Qt/Theme/SettingsCard.hpp"
#include "SettingsUI/Qt/Icons/SymbolImage.hpp"
#include "SettingsUI/Qt/Theme/TagPill.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

TEST(SettingsCardTest, HeadingBlockOnlyForWhatIsGiven) {
    SettingsCard bare(std::nullopt, std::nullopt);
    EXPECT_EQ(bare.titleLabel(), nullptr);
    EXPECT_EQ(bare.subtitleLabel(), nullptr);
    auto* outer = qobject_cast<QVBoxLayout*>(bare.layout());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->count(), 1) << "only the content, no empty heading";

    SettingsCard subtitleOnly(std::nullopt, std::string("Explains"));
    EXPECT_EQ(subtitleOnly.titleLabel(), nullptr);
    ASSERT_NE(subtitleOnly.subtitleLabel(), nullptr);
    EXPECT_EQ(qobject_cast<QVBoxLayout*>(subtitleOnly.layout())->count(), 2);
}

TEST(SettingsCardTest, OutsideTextIsNeverReadAsMarkup) {
    SettingsCard card(std::string("<b>R&D</b>"), std::string("<i>x</i>"));
    EXPECT_EQ(card.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("<b>R&D</b>"));
    EXPECT_EQ(card.subtitleLabel()->textFormat(), Qt::PlainText);

    EXPECT_EQ(QtTheme::buttonText("R&D"), QStringLiteral("R&&D"));
    EXPECT_EQ(QtTheme::menuText("a\tb&c"), QStringLiteral("a b&&c"));
    EXPECT_EQ(QtTheme::escapedToolTip("<b>R&D</b>"),
              QStringLiteral("<qt>&lt;b&gt;R&amp;D&lt;/b&gt;</qt>"));
}

TEST(TagPillTest, TheSymbolWidensThePill) {
    TagPill plain("Pinned", QtTheme::color(ThemeColor::orange));
    TagPill withSymbol("Pinned", QtTheme::color(ThemeColor::orange), std::string("pin.fill"));
    EXPECT_EQ(withSymbol.sizeHint().width() - plain.sizeHint().width(),
              TagPill::symbolSize + TagPill::spacing);
    EXPECT_GT(plain.sizeHint().height(), 2 * TagPill::verticalPadding);
}

TEST(SymbolIconTest, EveryCatalogueSymbolDrawsSomething) {
    for (const auto& entry : SymbolCatalog::entries()) {
        const QImage image = symbolPixmap(entry.symbolName, 16, Qt::black).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16)) << entry.symbolName;
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x) {
                inked = qAlpha(image.pixel(x, y)) > 0;
            }
        }
        EXPECT_TRUE(inked) << entry.symbolName;
    }
}

}  // namespace
}  // namespace wayrune
