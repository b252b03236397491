#include "SettingsUI/Pages/Onboarding/SampleSavePanel.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

SampleSaveDialogTexts SampleSaveDialogTexts::current() {
    return {
        L10n("Wayrune Demo — Save Sample", "Wayrune 演示保存框"),
        L10n("Click any folder chip on the Wayrune bar docked to this dialog (or press " +
                 PlatformWords::shortcut(1) +
                 ") — notice your filename stays intact! Click Cancel when done.",
             "点击贴在弹窗边缘的 Wayrune 目录胶囊（或按 " + PlatformWords::shortcut(1) +
                 "），体验瞬间切目录且文件名完好保留！体验完点击「取消」即可。"),
        L10n("Quarterly-Report-Final.pdf", "季度汇报_最终版.pdf"),
        L10n("Demo Only", "仅演示"),
    };
}

}  // namespace wayrune
