#include "ContextProviders/IM/System/X11CaptureConnection.hpp"

#include <cstring>

#include "LinuxAccessibility/Session/X11Session.hpp"

namespace wayrune {

bool X11CaptureConnection::isX11Session() {
    const char* display = std::getenv("DISPLAY");
    return display && *display && !X11Session::isWaylandSession();
}

X11CaptureConnection::X11CaptureConnection() {
    if (!isX11Session())
        return;
    int screenNumber = 0;
    xcb_connection_t* opened = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(opened)) {
        xcb_disconnect(opened);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0) {
        xcb_disconnect(opened);
        return;
    }
    connection = opened;
    screenInfo = screens.data;
}

X11CaptureConnection::~X11CaptureConnection() {
    if (connection)
        xcb_disconnect(connection);
}

xcb_atom_t X11CaptureConnection::atom(const char* name) const {
    const auto cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = own(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> X11CaptureConnection::numbers(xcb_window_t window,
                                                         xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE)
        return {};
    const auto cookie =
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(items, items + std::max(count, 0));
}

std::optional<std::string> X11CaptureConnection::text(xcb_window_t window, xcb_atom_t property,
                                                      xcb_atom_t type) const {
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8 || reply->type != type)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<X11CaptureConnection::Placement> X11CaptureConnection::placement(
    xcb_window_t window) const {
    const auto geometry =
        own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto origin = own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screenInfo->root, 0, 0),
        nullptr));
    if (!origin)
        return std::nullopt;
    return Placement{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

bool X11CaptureConnection::isViewable(xcb_window_t window) const {
    const auto attributes = own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<X11CaptureConnection::PixelFormat> X11CaptureConnection::pixelFormat(
    std::uint8_t depth, xcb_visualid_t visual) const {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    PixelFormat format;
    format.leastSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            format.bitsPerPixel = formats.data->bits_per_pixel;
            format.scanlinePad = formats.data->scanline_pad;
        }
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screenInfo); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == visual) {
                format.red = visuals.data->red_mask;
                format.green = visuals.data->green_mask;
                format.blue = visuals.data->blue_mask;
            }
        }
    }
    // Only true-colour images of whole bytes per pixel are read.
    const bool readable =
        (format.bitsPerPixel == 16 || format.bitsPerPixel == 24 || format.bitsPerPixel == 32) &&
        format.red && format.green && format.blue;
    if (!readable)
        return std::nullopt;
    return format;
}

}  // namespace wayrune
