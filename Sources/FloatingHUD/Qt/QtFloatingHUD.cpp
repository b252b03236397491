#include "FloatingHUD/Qt/QtFloatingHUD.hpp"

namespace wayrune {

QtFloatingHUD::QtFloatingHUD(MainLoop& loop, const FileSystemProbe& probe)
    : controller_(std::make_unique<DockedFloatingHUDController>(
          loop, HUDPlatform{windows_, measurer_, screens_, keys_, probe})) {}

}  // namespace wayrune
