#include "LinuxAccessibility/Session/X11Session.hpp"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

namespace wayrune {

namespace {

// What the wake pipe carries to the reader thread.
constexpr char stopRequest = 1;
constexpr char syncRequest = 2;

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The Accessibility key code of a key symbol; the letters follow the ANSI layout.
std::uint16_t keyCodeOf(KeySym symbol) {
    constexpr std::array<std::uint16_t, 26> letters{0,  11, 8,  2,  14, 3,  5,  4,  34,
                                                    38, 40, 37, 46, 45, 31, 35, 12, 15,
                                                    1,  17, 32, 9,  13, 7,  16, 6};
    if (symbol >= XK_a && symbol <= XK_z)
        return letters[symbol - XK_a];
    if (symbol >= XK_A && symbol <= XK_Z)
        return letters[symbol - XK_A];
    switch (symbol) {
        case XK_Return:
            return 36;
        case XK_Tab:
            return 48;
        case XK_space:
            return 49;
        case XK_BackSpace:
            return 51;
        case XK_Escape:
            return 53;
        case XK_period:
            return 47;
        case XK_KP_Enter:
            return 76;
        case XK_Delete:
            return 117;
        default:
            return 0xFFFF;
    }
}

constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t commandFlag = 0x100000;

std::uint64_t modifierFlagOf(KeySym symbol) {
    switch (symbol) {
        case XK_Shift_L:
        case XK_Shift_R:
            return shiftFlag;
        case XK_Control_L:
        case XK_Control_R:
            return commandFlag;
        case XK_Alt_L:
        case XK_Alt_R:
            return optionFlag;
        case XK_Super_L:
        case XK_Super_R:
            return controlFlag;
        default:
            return 0;
    }
}

}  // namespace

struct X11Session::Connection {
    Display* display = nullptr;
    ::Window root = 0;
    Atom activeWindow = 0;
    Atom clientList = 0;
    Atom wmPID = 0;
    Atom windowTypeAtom = 0;
    Atom wmName = 0;
    Atom utf8 = 0;
    Atom gtkApplicationID = 0;
    Atom supportingCheck = 0;

    explicit Connection(Display* display) : display(display) {
        root = DefaultRootWindow(display);
        activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
        wmPID = XInternAtom(display, "_NET_WM_PID", False);
        windowTypeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        wmName = XInternAtom(display, "_NET_WM_NAME", False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
        gtkApplicationID = XInternAtom(display, "_GTK_APPLICATION_ID", False);
        supportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    }
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    // The property's items (32-bit values arrive as longs), at most `limit` of them.
    std::vector<unsigned long> cardinals(::Window window, Atom property, Atom type,
                                         long limit = 4096) {
        std::vector<unsigned long> result;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, limit, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<unsigned long*>(data);
            result.assign(values, values + count);
        }
        if (data)
            XFree(data);
        return result;
    }

    std::string text(::Window window, Atom property, Atom type) {
        std::string result;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 8) {
            result.assign(reinterpret_cast<char*>(data), count);
        }
        if (data)
            XFree(data);
        return result;
    }
};

bool X11Session::isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::strcmp(type, "wayland") == 0)
        return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

std::unique_ptr<X11Session> X11Session::open(Post post) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || isWaylandSession())
        return nullptr;
    std::unique_ptr<X11Session> session(new X11Session(std::move(post)));
    if (!session->queries)
        return nullptr;
    return session;
}

// Errors of requests about windows that vanished meanwhile are expected; Xlib's default
// handler would end the process.
static int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

X11Session::X11Session(Post post) : post(std::move(post)), keys(std::make_shared<KeyQueue>()) {
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XSetErrorHandler(ignoreXErrors);
    queries = std::make_unique<Connection>(display);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    xtest = XTestQueryExtension(display, &event, &error, &major, &minor) != False;

    Display* inputDisplay = XOpenDisplay(nullptr);
    if (!inputDisplay)
        return;
    input = std::make_unique<Connection>(inputDisplay);
    int opcode = 0;
    if (XQueryExtension(inputDisplay, "XInputExtension", &opcode, &event, &error)) {
        // Raw events reach the root window regardless of grabs from version 2.1 on.
        int xiMajor = 2;
        int xiMinor = 2;
        if (XIQueryVersion(inputDisplay, &xiMajor, &xiMinor) == Success) {
            xinputOpcode = opcode;
            std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
            XISetMask(bits.data(), XI_RawKeyPress);
            XISetMask(bits.data(), XI_RawKeyRelease);
            XISetMask(bits.data(), XI_RawButtonRelease);
            XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
            xinput = XISelectEvents(inputDisplay, input->root, &mask, 1) == Success;
        }
    }
    // XTest's keyboard is a device of its own; what it types must not count as the user's.
    int deviceCount = 0;
    if (XIDeviceInfo* devices = XIQueryDevice(inputDisplay, XIAllDevices, &deviceCount)) {
        for (int index = 0; index < deviceCount; ++index) {
            if (devices[index].use == XISlaveKeyboard && devices[index].name &&
                std::strstr(devices[index].name, "XTEST"))
                xtestKeyboard = devices[index].deviceid;
        }
        XIFreeDeviceInfo(devices);
    }
    XSelectInput(inputDisplay, input->root, PropertyChangeMask);
    XFlush(inputDisplay);
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    reader = std::thread([this] { readInput(); });
}

X11Session::~X11Session() {
    if (queries && !spareKeys.empty()) {
        KeySym none = NoSymbol;
        for (const auto& spare : spareKeys) {
            if (spare.symbol != NoSymbol)
                XChangeKeyboardMapping(queries->display, spare.code, 1, &none, 1);
        }
        XSync(queries->display, False);
    }
    {
        const std::lock_guard lock(handlerLock);
        rootHandler.reset();
    }
    setKeyHandler(nullptr);
    if (reader.joinable()) {
        [[maybe_unused]] const auto written = write(wakeFds[1], &stopRequest, 1);
        reader.join();
    }
    for (const int fd : wakeFds) {
        if (fd >= 0)
            close(fd);
    }
}

struct X11Session::KeyQueue {
    std::mutex lock;
    std::deque<std::pair<std::uint16_t, std::uint64_t>> pending;  // guarded by lock
    std::shared_ptr<KeyHandler> handler;                          // guarded by lock
};

void X11Session::deliverKeys(const std::shared_ptr<KeyQueue>& queue) {
    std::deque<std::pair<std::uint16_t, std::uint64_t>> taken;
    std::shared_ptr<KeyHandler> handler;
    {
        const std::lock_guard lock(queue->lock);
        taken.swap(queue->pending);
        handler = queue->handler;
    }
    if (!handler)
        return;
    for (const auto& [code, flags] : taken)
        (*handler)(code, flags);
}

void X11Session::readPendingEvents(std::uint64_t& modifiers) {
    Display* display = input->display;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.window == input->root) {
            std::optional<RootChange> change;
            if (event.xproperty.atom == input->activeWindow)
                change = RootChange::activeWindow;
            else if (event.xproperty.atom == input->clientList)
                change = RootChange::clientList;
            if (change) {
                std::weak_ptr<RootHandler> weak;
                {
                    const std::lock_guard lock(handlerLock);
                    weak = rootHandler;
                }
                post([weak, change = *change] {
                    if (auto handler = weak.lock())
                        (*handler)(change);
                });
            }
            continue;
        }
        if (event.type != GenericEvent || event.xcookie.extension != xinputOpcode)
            continue;
        if (!XGetEventData(display, &event.xcookie))
            continue;
        const auto* raw = static_cast<XIRawEvent*>(event.xcookie.data);
        const auto keycode = static_cast<KeyCode>(raw->detail);
        if (raw->sourceid == xtestKeyboard && xtestKeyboard >= 0) {
            XFreeEventData(display, &event.xcookie);
            continue;
        }
        if (event.xcookie.evtype == XI_RawButtonRelease && raw->detail == 1) {
            lastMouseUp = monotonicSeconds();
        } else if (event.xcookie.evtype == XI_RawKeyPress ||
                   event.xcookie.evtype == XI_RawKeyRelease) {
            const KeySym symbol = XkbKeycodeToKeysym(display, keycode, 0, 0);
            const auto flag = modifierFlagOf(symbol);
            const bool press = event.xcookie.evtype == XI_RawKeyPress;
            if (flag) {
                modifiers = press ? (modifiers | flag) : (modifiers & ~flag);
            } else if (press) {
                lastKeyDown = monotonicSeconds();
                bool wanted = false;
                {
                    const std::lock_guard lock(keys->lock);
                    if (keys->handler) {
                        keys->pending.emplace_back(keyCodeOf(symbol), modifiers);
                        wanted = true;
                    }
                }
                if (wanted) {
                    post([weak = std::weak_ptr<KeyQueue>(keys)] {
                        if (auto queue = weak.lock())
                            deliverKeys(queue);
                    });
                }
            }
        }
        XFreeEventData(display, &event.xcookie);
    }
}

void X11Session::readInput() {
    Display* display = input->display;
    const int xfd = ConnectionNumber(display);
    std::uint64_t modifiers = 0;
    for (;;) {
        readPendingEvents(modifiers);
        std::array<pollfd, 2> fds{pollfd{xfd, POLLIN, 0}, pollfd{wakeFds[0], POLLIN, 0}};
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if ((fds[0].revents & (POLLERR | POLLHUP)) != 0)
            break;
        if (fds[1].revents == 0)
            continue;
        bool stop = false;
        bool sync = false;
        std::array<char, 64> requests{};
        for (;;) {
            const auto count = read(wakeFds[0], requests.data(), requests.size());
            if (count <= 0)
                break;
            for (ssize_t i = 0; i < count; ++i) {
                stop = stop || requests[static_cast<std::size_t>(i)] == stopRequest;
                sync = sync || requests[static_cast<std::size_t>(i)] == syncRequest;
            }
        }
        if (stop)
            break;
        if (sync) {
            std::uint64_t asked = 0;
            {
                const std::lock_guard lock(syncLock);
                asked = syncsRequested;
            }
            // The reply comes after every event the server generated before the request.
            XSync(display, False);
            readPendingEvents(modifiers);
            {
                const std::lock_guard lock(syncLock);
                syncsAnswered = std::max(syncsAnswered, asked);
            }
            syncAnswered.notify_all();
        }
    }
    // Whoever waits for a handshake stops waiting.
    {
        const std::lock_guard lock(syncLock);
        syncsAnswered = std::numeric_limits<std::uint64_t>::max();
    }
    syncAnswered.notify_all();
}

bool X11Session::syncInput(std::chrono::milliseconds bound) {
    if (!reader.joinable())
        return false;
    std::unique_lock lock(syncLock);
    const auto ticket = ++syncsRequested;
    if (write(wakeFds[1], &syncRequest, 1) != 1)
        return false;
    const bool answered =
        syncAnswered.wait_for(lock, bound, [&] { return syncsAnswered >= ticket; });
    lock.unlock();
    deliverKeys(keys);
    return answered;
}

std::pair<unsigned char, bool> X11Session::keyCodeFor(unsigned long symbol) {
    Display* display = queries->display;
    const KeyCode code = XKeysymToKeycode(display, symbol);
    const bool spare = std::any_of(spareKeys.begin(), spareKeys.end(),
                                   [&](const SpareKey& key) { return key.code == code; });
    if (code == 0 || spare)
        return {0, false};
    if (XkbKeycodeToKeysym(display, code, 0, 0) == symbol)
        return {code, false};
    if (XkbKeycodeToKeysym(display, code, 0, 1) == symbol)
        return {code, true};
    return {0, false};
}

void X11Session::findSpareKeyCodes() {
    spareKeysSearched = true;
    Display* display = queries->display;
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
    if (!map)
        return;
    // The free codes from the highest down: the low ones are the keyboard's real keys.
    for (int code = high; code >= low; --code) {
        bool empty = true;
        for (int level = 0; level < perCode; ++level)
            empty = empty && map[(code - low) * perCode + level] == NoSymbol;
        if (empty)
            spareKeys.push_back({static_cast<unsigned char>(code), NoSymbol, 0});
    }
    XFree(map);
}

std::size_t X11Session::spareKeyCodeCount() {
    if (!queries || !xtest)
        return 0;
    if (!spareKeysSearched)
        findSpareKeyCodes();
    return spareKeys.size();
}

unsigned char X11Session::spareKeyCodeFor(unsigned long symbol) {
    if (!spareKeysSearched)
        findSpareKeyCodes();
    if (spareKeys.empty())
        return 0;
    const auto carrying = std::find_if(spareKeys.begin(), spareKeys.end(),
                                       [&](const SpareKey& key) { return key.symbol == symbol; });
    if (carrying != spareKeys.end())
        return carrying->code;
    // A code never pressed, else the one pressed longest ago. Both levels carry the symbol,
    // so a held Shift cannot change it; the mapping stays until the code is lent again.
    auto& lent = *std::min_element(
        spareKeys.begin(), spareKeys.end(),
        [](const SpareKey& a, const SpareKey& b) { return a.lastPressed < b.lastPressed; });
    std::array<KeySym, 2> levels{symbol, symbol};
    XChangeKeyboardMapping(queries->display, lent.code, 2, levels.data(), 1);
    XSync(queries->display, False);
    lent.symbol = symbol;
    return lent.code;
}

bool X11Session::postKey(const std::vector<unsigned long>& modifiers, unsigned long symbol) {
    if (!queries || !xtest)
        return false;
    Display* display = queries->display;
    std::vector<KeyCode> held;
    for (const auto modifier : modifiers) {
        const KeyCode code = XKeysymToKeycode(display, modifier);
        if (code == 0)
            return false;
        held.push_back(code);
    }
    auto [code, shifted] = keyCodeFor(symbol);
    if (code == 0) {
        code = spareKeyCodeFor(symbol);
        shifted = false;
        if (code == 0)
            return false;
    }
    ++keysPosted;
    for (auto& spare : spareKeys) {
        if (spare.code == code)
            spare.lastPressed = keysPosted;
    }
    if (shifted) {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        if (shift != 0 && std::find(held.begin(), held.end(), shift) == held.end())
            held.push_back(shift);
    }
    for (const auto modifier : held)
        XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        XTestFakeKeyEvent(display, *modifier, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool X11Session::hasWindowManager() {
    const auto check = queries->cardinals(queries->root, queries->supportingCheck, XA_WINDOW, 1);
    return !check.empty() && check.front() != 0;
}

std::optional<X11Session::Window> X11Session::activeWindow() {
    const auto values = queries->cardinals(queries->root, queries->activeWindow, XA_WINDOW, 1);
    if (values.empty() || values.front() == 0)
        return std::nullopt;
    return values.front();
}

std::vector<X11Session::Window> X11Session::clientList() {
    const auto values = queries->cardinals(queries->root, queries->clientList, XA_WINDOW);
    return {values.begin(), values.end()};
}

std::optional<std::int32_t> X11Session::windowPID(Window window) {
    const auto values = queries->cardinals(window, queries->wmPID, XA_CARDINAL, 1);
    if (values.empty())
        return std::nullopt;
    return processID(values.front());
}

std::optional<std::int32_t> X11Session::processID(unsigned long value) {
    // The kernel's limit, at most 2^22 on 64-bit systems; that when it cannot be read.
    static const unsigned long pidMax = [] {
        unsigned long limit = 0;
        std::ifstream("/proc/sys/kernel/pid_max") >> limit;
        constexpr unsigned long largest = 1UL << 22;
        return limit > 0 && limit <= largest ? limit : largest;
    }();
    if (value == 0 || value > pidMax)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string X11Session::windowType(Window window) {
    const auto values = queries->cardinals(window, queries->windowTypeAtom, XA_ATOM, 8);
    if (values.empty())
        return "normal";
    char* name = XGetAtomName(queries->display, values.front());
    std::string result = name ? name : "";
    if (name)
        XFree(name);
    constexpr std::string_view prefix = "_NET_WM_WINDOW_TYPE_";
    if (result.starts_with(prefix))
        result = result.substr(prefix.size());
    for (auto& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::pair<std::string, std::string> X11Session::windowClass(Window window) {
    XClassHint hint{nullptr, nullptr};
    std::pair<std::string, std::string> result;
    if (XGetClassHint(queries->display, window, &hint)) {
        if (hint.res_name)
            result.first = hint.res_name;
        if (hint.res_class)
            result.second = hint.res_class;
    }
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return result;
}

std::string X11Session::gtkApplicationID(Window window) {
    return queries->text(window, queries->gtkApplicationID, queries->utf8);
}

std::string X11Session::windowName(Window window) {
    auto name = queries->text(window, queries->wmName, queries->utf8);
    if (name.empty())
        name = queries->text(window, XA_WM_NAME, XA_STRING);
    return name;
}

std::optional<X11Session::Window> X11Session::transientFor(Window window) {
    ::Window parent = 0;
    if (!XGetTransientForHint(queries->display, window, &parent) || parent == 0)
        return std::nullopt;
    return parent;
}

std::optional<X11Session::Geometry> X11Session::windowGeometry(Window window) {
    XWindowAttributes attributes;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(queries->display, window, &attributes) ||
        !XTranslateCoordinates(queries->display, window, queries->root, 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return Geometry{x, y, attributes.width, attributes.height};
}

std::optional<std::pair<double, double>> X11Session::pointerLocation() {
    ::Window rootReturn = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(queries->display, queries->root, &rootReturn, &child, &rootX, &rootY, &x, &y,
                       &mask)) {
        return std::nullopt;
    }
    return std::pair<double, double>{rootX, rootY};
}

double X11Session::displayHeight() {
    return DisplayHeight(queries->display, DefaultScreen(queries->display));
}

bool X11Session::isEscapeDown() {
    std::array<char, 32> keys{};
    XQueryKeymap(queries->display, keys.data());
    const auto code = XKeysymToKeycode(queries->display, XK_Escape);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

double X11Session::secondsSinceLastKeyDown() const {
    const double at = lastKeyDown;
    return at < 0 ? std::nan("") : monotonicSeconds() - at;
}

double X11Session::secondsSinceLastMouseUp() const {
    const double at = lastMouseUp;
    return at < 0 ? std::nan("") : monotonicSeconds() - at;
}

void X11Session::setKeyHandler(KeyHandler handler) {
    const std::lock_guard lock(keys->lock);
    keys->handler = handler ? std::make_shared<KeyHandler>(std::move(handler)) : nullptr;
    if (!keys->handler)
        keys->pending.clear();
}

void X11Session::setRootHandler(RootHandler handler) {
    const std::lock_guard lock(handlerLock);
    rootHandler = handler ? std::make_shared<RootHandler>(std::move(handler)) : nullptr;
}

}  // namespace wayrune
