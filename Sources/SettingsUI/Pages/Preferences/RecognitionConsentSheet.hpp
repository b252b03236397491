#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// One bullet of the privacy notice.
struct ConsentBulletRow {
    std::string_view symbol;
    std::string title;
    std::string detail;

    bool operator==(const ConsentBulletRow&) const = default;
};

// The texts of the privacy notice shown before messenger title recognition may be
// switched on. Its two buttons are `PreferencesModel::declineConsent` and `acceptConsent`.
namespace RecognitionConsentSheet {

constexpr int width = 500;
constexpr std::string_view headerSymbol = "hand.raised.shield.fill";

std::string title();
std::string subtitle();
std::vector<ConsentBulletRow> bullets();
std::string footnote();
std::string declineTitle();
std::string acceptTitle();

}  // namespace RecognitionConsentSheet
}  // namespace wayrune
