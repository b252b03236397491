#include "ContextProviders/IM/OCRBackend.hpp"
#include "ContextProviders/IM/System/X11CaptureConnection.hpp"

namespace wayrune {

bool SystemScreenCapturePermission::canCaptureScreen() const {
    return X11CaptureConnection::isX11Session();
}

}  // namespace wayrune
