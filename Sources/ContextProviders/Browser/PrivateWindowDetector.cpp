#include "ContextProviders/Browser/PrivateWindowDetector.hpp"

#include "ContextProviders/Browser/AddressBarLocator.hpp"
#include "ContextProviders/Support/AXTraversal.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

// Several entries differ only in the dash before the word or in half-width against
// full-width parentheses: each form occurs in real titles.
const std::array<std::string_view, 121> PrivateWindowDetector::titleMarkers{
    "private browsing",
    "(incognito)",
    "— incognito",
    "- incognito",
    "– incognito",
    "incognito window",
    "inprivate",
    "(private)",
    "private window",
    "inkognito",
    "privates surfen",
    "privates fenster",
    "(privat)",
    "navigation privée",
    "navigation privee",
    "fenêtre privée",
    "fenetre privee",
    "incógnito",
    "navegación privada",
    "navegacion privada",
    "ventana privada",
    "navegação privada",
    "janela anônima",
    "janela anonima",
    "navigazione in incognito",
    "navigazione privata",
    "finestra privata",
    "(シークレット)",
    "（シークレット）",
    "- シークレット",
    "— シークレット",
    "– シークレット",
    "シークレット モード",
    "シークレットモード",
    "シークレット ウィンドウ",
    "シークレットウィンドウ",
    "プライベートブラウズ",
    "プライベートウィンドウ",
    "(시크릿)",
    "- 시크릿",
    "— 시크릿",
    "– 시크릿",
    "시크릿 모드",
    "시크릿 창",
    "개인정보 보호 브라우징",
    "사생활 보호 브라우징",
    "privévenster",
    "incognitovenster",
    "隐私浏览",
    "隐私窗口",
    "无痕浏览",
    "无痕模式",
    "无痕窗口",
    "(无痕)",
    "（无痕）",
    "- 无痕",
    "— 无痕",
    "– 无痕",
    "隐身模式",
    "隐身窗口",
    "私密浏览",
    "隱私瀏覽",
    "隱私視窗",
    "無痕瀏覽",
    "無痕模式",
    "無痕視窗",
    "(無痕)",
    "（無痕）",
    "- 無痕",
    "— 無痕",
    "– 無痕",
    "私密瀏覽",
    "私人瀏覽",
    "隱身模式",
    "隱身視窗",
    "частный доступ",
    "режим инкогнито",
    "приватное окно",
    "(инкогнито)",
    "- инкогнито",
    "— инкогнито",
    "tryb prywatny",
    "okno prywatne",
    "tryb incognito",
    "gizli gezinme",
    "gizli pencere",
    "gizli sekme",
    "privat surfning",
    "privat fönster",
    "inkognitofönster",
    "duyệt web riêng tư",
    "cửa sổ ẩn danh",
    "chế độ ẩn danh",
    "การท่องเว็บแบบส่วนตัว",
    "หน้าต่างไม่ระบุตัวตน",
    "โหมดไม่ระบุตัวตน",
    "تصفح خاص",
    "نافذة خاصة",
    "وضع التصفح المتخفي",
    "גלישה פרטית",
    "חלון פרטי",
    "penjelajahan pribadi",
    "jendela samaran",
    "pelayaran peribadi",
    "tetingkap peribadi",
    "anonymní prohlížení",
    "anonymní okno",
    "soukromé prohlížení",
    "privat browsing",
    "privat vindue",
    "privat nettlesing",
    "yksityinen selaus",
    "yksityinen ikkuna",
    "ιδιωτική περιήγηση",
    "παράθυρο ανώνυμης περιήγησης",
    "приватний перегляд",
    "приватне вікно",
    "navigare privată",
    "fereastră privată",
    "privát böngészés",
    "inkognitóablak",
};

const std::array<std::string_view, 72> PrivateWindowDetector::axMarkers{
    "private browsing",
    "privatebrowsing",
    "private-browsing",
    "private window",
    "incognito",
    "inprivate",
    "inkognito",
    "privates surfen",
    "privates fenster",
    "(privat)",
    "navigation privée",
    "navigation privee",
    "fenêtre privée",
    "fenetre privee",
    "incógnito",
    "navegación privada",
    "navegacion privada",
    "ventana privada",
    "navegação privada",
    "janela anônima",
    "janela anonima",
    "navigazione in incognito",
    "navigazione privata",
    "finestra privata",
    "シークレット",
    "プライベートブラウズ",
    "プライベートウィンドウ",
    "시크릿",
    "개인정보 보호",
    "사생활 보호",
    "privévenster",
    "incognitovenster",
    "隐私浏览",
    "无痕浏览",
    "无痕",
    "私密浏览",
    "隱私瀏覽",
    "無痕瀏覽",
    "無痕",
    "私密瀏覽",
    "私人瀏覽",
    "частный доступ",
    "инкогнито",
    "приватное окно",
    "tryb prywatny",
    "okno prywatne",
    "gizli gezinme",
    "gizli pencere",
    "privat surfning",
    "privat fönster",
    "duyệt web riêng tư",
    "cửa sổ ẩn danh",
    "การท่องเว็บแบบส่วนตัว",
    "โหมดไม่ระบุตัวตน",
    "تصفح خاص",
    "نافذة خاصة",
    "גלישה פרטית",
    "חלון פרטי",
    "penjelajahan pribadi",
    "jendela samaran",
    "pelayaran peribadi",
    "anonymní prohlížení",
    "soukromé prohlížení",
    "privat browsing",
    "privat vindue",
    "privat nettlesing",
    "yksityinen selaus",
    "ιδιωτική περιήγηση",
    "приватний перегляд",
    "приватне вікно",
    "navigare privată",
    "privát böngészés",
};

namespace {

// A text field's value is what the user typed, never a sign of the window's mode.
bool fieldLabelsLookPrivate(const AXNode& node) {
    return PrivateWindowDetector::metadataMatchesPrivate(
        {node.title(), node.description(), node.identifier(), node.placeholder()});
}

}  // namespace

bool PrivateWindowDetector::titleLooksPrivate(const std::optional<std::string>& title) {
    if (!title)
        return false;
    const std::string lowered = unicode::lowercased(*title);
    if (lowered.empty())
        return false;
    return TextCleaning::containsAny(lowered, titleMarkers);
}

bool PrivateWindowDetector::metadataMatchesPrivate(
    const std::vector<std::optional<std::string>>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        if (!text)
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += *text;
    }
    const std::string lowered = unicode::lowercased(joined);
    if (lowered.empty())
        return false;
    return TextCleaning::containsAny(lowered, axMarkers);
}

bool PrivateWindowDetector::nodeLooksPrivate(const AXNode& node) {
    if (AddressBarLocator::isField(node))
        return fieldLabelsLookPrivate(node);
    return metadataMatchesPrivate(
        {node.title(), node.value(), node.description(), node.identifier(), node.placeholder()});
}

bool PrivateWindowDetector::axWindowLooksPrivate(const AXNodePtr& window,
                                                 const CancelToken& cancel) {
    if (!window)
        return false;
    if (titleLooksPrivate(window->title()))
        return true;
    if (metadataMatchesPrivate({window->identifier(), window->description()}))
        return true;
    static const RoleSet windowPruned{"AXWebArea", "AXSheet", "AXMenuBar", "AXMenu"};
    static const RoleSet toolbarPruned{"AXWebArea", "AXSheet", "AXTabGroup", "AXMenuBar", "AXMenu"};
    bool found = false;
    AXTraversal::walk(
        window, 10, 400, windowPruned,
        [&](const AXNodePtr& node, int) {
            if (node->role() == "AXToolbar") {
                AXTraversal::walk(
                    node, 8, 200, toolbarPruned,
                    [&](const AXNodePtr& inner, int) {
                        found = nodeLooksPrivate(*inner);
                        return found;
                    },
                    cancel);
                return found;
            }
            if (AddressBarLocator::isField(*node) && fieldLabelsLookPrivate(*node)) {
                found = true;
                return true;
            }
            return false;
        },
        cancel);
    return found;
}

bool PrivateWindowDetector::modeLooksPrivate(const std::optional<std::string>& mode,
                                             bool requireNormal) {
    const std::string cleaned = unicode::lowercased(unicode::trimWhiteSpace(mode.value_or("")));
    if (cleaned == "normal")
        return false;
    if (!cleaned.empty() && cleaned != "missing value")
        return true;
    return requireNormal;
}

}  // namespace wayrune
