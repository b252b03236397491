#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include "LinuxAccessibility/Bus/AccessibilityBus.hpp"
#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"
#include "LinuxAccessibility/Bus/SelfRoutingAtspiSource.hpp"
#include "LinuxAccessibility/Session/XKeyMapping.hpp"
#include "LinuxAccessibility/Toolkits/ToolkitNavigator.hpp"
#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "PanelBridge/Driver/AXName.hpp"
#include "PanelBridge/Input/KeyCodes.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

// How often the bus's events are taken in when the application's event loop does not do
// it itself (Qt's GLib dispatcher does).
constexpr double eventPumpInterval = 0.01;

// The actions that press a control, by toolkit: GTK, Qt, Gecko and Chromium.
constexpr std::array<std::string_view, 5> pressActions{"click", "Press", "press", "activate",
                                                       "doDefault"};

DialogWords lexiconWords() {
    return {[](std::string_view text) {
                return PanelLexicon::matches(text, PanelLexicon::saveButtons);
            },
            [](std::string_view text) {
                return PanelLexicon::matches(text, PanelLexicon::openButtons);
            },
            [](std::string_view text) {
                return PanelLexicon::matches(text, PanelLexicon::cancelButtons);
            }};
}

std::string defaultPreferencesFolder() {
    return LocalPanelFileSystem().homeDirectory() + "/Library/Preferences";
}

AXElementList listOf(const std::vector<AtspiNode>& nodes) {
    AXElementList list;
    list.elements.reserve(nodes.size());
    for (const auto node : nodes)
        list.elements.push_back(AXElementBox{node});
    return list;
}

}  // namespace

SystemPanelAXDriver::SystemPanelAXDriver() : SystemPanelAXDriver(defaultPreferencesFolder()) {}

SystemPanelAXDriver::SystemPanelAXDriver(std::string folder)
    : preferencesFolder(std::move(folder)), selfPID(static_cast<std::int32_t>(getpid())) {}

SystemPanelAXDriver::SystemPanelAXDriver(MainLoop& loop, std::unique_ptr<AtspiSource> selfSource)
    : SystemPanelAXDriver(
          loop,
          [] {
              auto bus = std::make_unique<LibAtspiSource>();
              return bus->isAvailable() ? std::unique_ptr<AtspiSource>(std::move(bus)) : nullptr;
          }(),
          X11Session::open([&loop](std::function<void()> work) { loop.post(std::move(work)); }),
          Options{defaultPreferencesFolder(), 0, nullptr, true}, std::move(selfSource)) {}

SystemPanelAXDriver::SystemPanelAXDriver(MainLoop& loop, std::unique_ptr<AtspiSource> bus,
                                         std::unique_ptr<X11Session> session, Options options,
                                         std::unique_ptr<AtspiSource> selfSource)
    : preferencesFolder(std::move(options.preferencesFolder)),
      selfPID(options.selfPID > 0 ? options.selfPID : static_cast<std::int32_t>(getpid())),
      readsSelf(selfSource != nullptr),
      hasAccessibilityBus(bus != nullptr),
      trustOverride(std::move(options.trusted)),
      source(std::move(bus)),
      x11(std::move(session)),
      mainLoop(&loop) {
    if (selfSource) {
        source = std::make_unique<SelfRoutingAtspiSource>(std::move(source), std::move(selfSource),
                                                          selfPID);
    }
    if (!source)
        return;
    // Each pass reads the whole dialog again; what GTK 3 announces is read once.
    source = std::make_unique<CachingAtspiSource>(std::move(source));
    AtspiAXTree::Options treeOptions;
    treeOptions.words = lexiconWords();
    treeOptions.isDirectory = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    };
    treeOptions.home = files.homeDirectory();
    // With an in-process source the routing source answers for this process itself.
    treeOptions.selfPID = readsSelf ? 0 : selfPID;
    treeOptions.windowFrame = [this](std::int32_t pid, const std::string& title) {
        return clientWindowFrame(pid, title);
    };
    // GTK 3's Open dialog selects a file by itself; only the user's selection may stop an
    // automatic jump, so the tree needs to know when the user last pressed or clicked.
    if (x11 && x11->hasRawInput()) {
        treeOptions.secondsSinceUserInput = [session = x11.get()] {
            return std::fmin(session->secondsSinceLastKeyDown(),
                             session->secondsSinceLastMouseUp());
        };
    }
    axTree = std::make_unique<AtspiAXTree>(*source, std::move(treeOptions));
    mapper = std::make_unique<AXNotificationMapper>(*axTree);
    source->setEventHandler([this](const AtspiEvent& event) { handleEvent(event); });
    source->listen();
    if (options.pumpEvents) {
        pump = loop.every(eventPumpInterval, [this] { source->dispatchPending(); });
    }
}

SystemPanelAXDriver::~SystemPanelAXDriver() {
    pump.cancel();
    if (x11)
        x11->setKeyHandler(nullptr);
    unobserveAll();
    if (source)
        source->setEventHandler(nullptr);
}

// ---- Reading ---------------------------------------------------------------------------

AtspiAXAttributes SystemPanelAXDriver::recordOf(AtspiNode node) {
    if (VirtualGoToSheet::isVirtual(node))
        return sheet.attributes(node);
    return axTree->attributes(node);
}

bool SystemPanelAXDriver::sheetIsOpenIn(AtspiNode application) {
    return sheet.isOpen() && application != 0 && axTree->application(sheet.pid()) == application;
}

AXAttributeValue SystemPanelAXDriver::attributeOf(AtspiNode node, std::string_view attribute) {
    auto& tree = *axTree;
    const bool isVirtual = VirtualGoToSheet::isVirtual(node);
    if (isVirtual && recordOf(node).role.empty())
        return AXError{AXStatus::invalidUIElement};  // a sheet that has closed
    const bool hasSheet = sheet.isOpen() && node == sheet.window();
    if (attribute == "AXChildren") {
        if (isVirtual)
            return listOf(sheet.children(node));
        auto children = tree.children(node);
        if (hasSheet)
            children.push_back(VirtualGoToSheet::sheetBox);
        return listOf(children);
    }
    if (attribute == "AXWindows") {
        if (isVirtual)
            return AXElementList{};
        auto list = tree.windows(node);
        // A hung application's windows are not gone: its list could not be read.
        if (!tree.source().isResponding(node))
            return AXError{AXStatus::cannotComplete};
        return listOf(list);
    }
    if (attribute == "AXSheets") {
        // The toolkits have no sheets; only the driver's own Go-to-Folder sheet is one.
        if (hasSheet)
            return listOf({VirtualGoToSheet::sheetBox});
        return AXElementList{};
    }
    if (attribute == "AXFocusedWindow") {
        const auto window = isVirtual ? 0 : tree.focusedWindow(node);
        return window ? AXAttributeValue{AXElementBox{window}} : AXError{AXStatus::noValue};
    }
    if (attribute == "AXFocusedUIElement") {
        if (sheetIsOpenIn(node))
            return AXElementBox{VirtualGoToSheet::fieldBox};
        const auto focused = isVirtual ? 0 : tree.focusedElement(node);
        return focused ? AXAttributeValue{AXElementBox{focused}} : AXError{AXStatus::noValue};
    }
    if (attribute == "AXParent") {
        const auto up = isVirtual ? sheet.parent(node) : tree.parent(node);
        return up ? AXAttributeValue{AXElementBox{up}} : AXError{AXStatus::noValue};
    }
    if (attribute == "AXSelectedRows" || attribute == "AXSelectedChildren" ||
        attribute == "AXSelectedCells") {
        return isVirtual ? AXElementList{} : listOf(tree.selectedChildren(node));
    }
    if (attribute == "AXSelectedTextRange") {
        if (node == VirtualGoToSheet::fieldBox)
            return AXRange{sheet.selectionLocation(), sheet.selectionLength()};
        const auto text = isVirtual ? std::nullopt : tree.text(node);
        if (!text)
            return AXError{AXStatus::noValue};
        return AXRange{text->selectionLocation, text->selectionLength};
    }
    // The rest come from the object's record, a dozen bus reads: not for names it lacks
    // ("AXVisibleRows", "AXColumns", asked of every table).
    if (std::find(AXName::batchAttributeNames.begin(), AXName::batchAttributeNames.end(),
                  attribute) == AXName::batchAttributeNames.end())
        return AXError{AXStatus::attributeUnsupported};
    const auto record = recordOf(node);
    const auto text = [](const std::string& value) -> AXAttributeValue { return AXText{value}; };
    const auto optionalText = [](const std::optional<std::string>& value) -> AXAttributeValue {
        if (!value)
            return AXError{AXStatus::noValue};
        return AXText{*value};
    };
    if (attribute == "AXRole")
        return record.role.empty() ? AXAttributeValue{AXError{AXStatus::invalidUIElement}}
                                   : text(record.role);
    if (attribute == "AXSubrole")
        return text(record.subrole);
    if (attribute == "AXTitle")
        return text(record.title);
    if (attribute == "AXDescription")
        return text(record.description);
    if (attribute == "AXIdentifier")
        return text(record.identifier);
    if (attribute == "AXValue")
        return optionalText(record.value);
    if (attribute == "AXPlaceholderValue")
        return text(record.placeholder);
    if (attribute == "AXDocument")
        return optionalText(record.document);
    if (attribute == "AXURL") {
        if (!record.url)
            return AXError{AXStatus::noValue};
        return AXURLValue{*record.url};
    }
    if (attribute == "AXPosition") {
        if (!record.frame)
            return AXError{AXStatus::noValue};
        return AXPoint{record.frame->x, record.frame->y};
    }
    if (attribute == "AXSize") {
        if (!record.frame)
            return AXError{AXStatus::noValue};
        return AXSize{record.frame->width, record.frame->height};
    }
    if (attribute == "AXEnabled")
        return AXBoolean{record.enabled};
    if (attribute == "AXFocused")
        return AXBoolean{record.focused};
    return AXError{AXStatus::attributeUnsupported};
}

AXAttributeValue SystemPanelAXDriver::copyAttributeValue(const AXElementBox& element,
                                                         std::string_view attribute) {
    if (!hasBus())
        return AXError{AXStatus::apiDisabled};
    if (element.element == systemWideBox) {
        if (attribute != "AXFocusedUIElement" && attribute != "AXFocusedApplication")
            return AXError{AXStatus::attributeUnsupported};
        const auto pid = frontmostProcess();
        const auto app = pid ? axTree->application(*pid) : 0;
        if (!app)
            return AXError{AXStatus::noValue};
        if (attribute == "AXFocusedApplication")
            return AXElementBox{app};
        if (sheetIsOpenIn(app))
            return AXElementBox{VirtualGoToSheet::fieldBox};
        const auto focused = axTree->focusedElement(app);
        return focused ? AXAttributeValue{AXElementBox{focused}} : AXError{AXStatus::noValue};
    }
    if (element.element == 0)
        return AXError{AXStatus::invalidUIElement};
    return attributeOf(element.element, attribute);
}

std::optional<std::vector<AXAttributeValue>> SystemPanelAXDriver::copyAttributeValues(
    const AXElementBox& element, std::span<const std::string_view> attributes) {
    if (!hasBus() || element.element == 0 || element.element == systemWideBox)
        return std::nullopt;
    // One record for the whole batch: each bus read is made once.
    const auto record = recordOf(element.element);
    if (record.role.empty())
        return std::nullopt;
    std::vector<AXAttributeValue> values;
    values.reserve(attributes.size());
    for (const auto name : attributes) {
        if (name == "AXRole") {
            values.emplace_back(AXText{record.role});
        } else if (name == "AXSubrole") {
            values.emplace_back(AXText{record.subrole});
        } else if (name == "AXTitle") {
            values.emplace_back(AXText{record.title});
        } else if (name == "AXDescription") {
            values.emplace_back(AXText{record.description});
        } else if (name == "AXIdentifier") {
            values.emplace_back(AXText{record.identifier});
        } else if (name == "AXValue") {
            values.emplace_back(record.value ? AXAttributeValue{AXText{*record.value}}
                                             : AXError{AXStatus::noValue});
        } else if (name == "AXPlaceholderValue") {
            values.emplace_back(AXText{record.placeholder});
        } else if (name == "AXDocument") {
            values.emplace_back(record.document ? AXAttributeValue{AXText{*record.document}}
                                                : AXError{AXStatus::noValue});
        } else if (name == "AXURL") {
            values.emplace_back(record.url ? AXAttributeValue{AXURLValue{*record.url}}
                                           : AXError{AXStatus::noValue});
        } else if (name == "AXPosition") {
            values.emplace_back(record.frame
                                    ? AXAttributeValue{AXPoint{record.frame->x, record.frame->y}}
                                    : AXError{AXStatus::noValue});
        } else if (name == "AXSize") {
            values.emplace_back(
                record.frame ? AXAttributeValue{AXSize{record.frame->width, record.frame->height}}
                             : AXError{AXStatus::noValue});
        } else if (name == "AXEnabled") {
            values.emplace_back(AXBoolean{record.enabled});
        } else if (name == "AXFocused") {
            values.emplace_back(AXBoolean{record.focused});
        } else {
            values.emplace_back(attributeOf(element.element, name));
        }
    }
    return values;
}

std::int32_t SystemPanelAXDriver::setAttributeValue(const AXElementBox& element,
                                                    std::string_view attribute,
                                                    const AXAttributeValue& value) {
    if (!hasBus())
        return AXStatus::apiDisabled;
    const auto node = element.element;
    if (VirtualGoToSheet::isVirtual(node))
        return setSheetValue(node, attribute, value);
    if (node == 0 || node == systemWideBox || axTree->attributes(node).role.empty())
        return AXStatus::invalidUIElement;
    auto& bus = axTree->source();
    if (attribute == "AXValue") {
        const auto* text = std::get_if<AXText>(&value);
        if (!text)
            return AXStatus::illegalArgument;
        return bus.setTextContents(node, text->text) ? AXStatus::success : AXStatus::failure;
    }
    if (attribute == "AXFocused") {
        const auto* flag = std::get_if<AXBoolean>(&value);
        if (!flag)
            return AXStatus::illegalArgument;
        if (!flag->value)
            return AXStatus::success;  // focus moves away only by focusing something else
        return bus.grabFocus(node) ? AXStatus::success : AXStatus::failure;
    }
    if (attribute == "AXSelectedTextRange") {
        const auto* range = std::get_if<AXRange>(&value);
        const auto text = axTree->text(node);
        if (!range || !text)
            return range ? AXStatus::attributeUnsupported : AXStatus::illegalArgument;
        const auto start = AXVocabulary::characterOffset(text->text, range->location);
        const auto end = AXVocabulary::characterOffset(text->text, range->location + range->length);
        return bus.setSelection(node, start, end) ? AXStatus::success : AXStatus::failure;
    }
    return AXStatus::attributeUnsupported;
}

std::int32_t SystemPanelAXDriver::performAction(const AXElementBox& element,
                                                std::string_view action) {
    if (!hasBus())
        return AXStatus::apiDisabled;
    if (action != "AXPress")
        return AXStatus::actionUnsupported;
    const auto node = element.element;
    if (VirtualGoToSheet::isVirtual(node)) {
        if (sheet.attributes(node).role.empty())
            return AXStatus::invalidUIElement;
        if (node != VirtualGoToSheet::goButtonBox)
            return AXStatus::actionUnsupported;
        return confirmSheet() ? AXStatus::success : AXStatus::failure;
    }
    if (node == 0 || node == systemWideBox)
        return AXStatus::invalidUIElement;
    auto& bus = axTree->source();
    const auto available = bus.actions(node);
    for (const auto name : pressActions) {
        if (std::find(available.begin(), available.end(), name) != available.end())
            return bus.doAction(node, name) ? AXStatus::success : AXStatus::failure;
    }
    return AXStatus::actionUnsupported;
}

std::optional<AXElementBox> SystemPanelAXDriver::applicationElement(std::int32_t pid) {
    if (!hasBus())
        return std::nullopt;
    const auto app = axTree->application(pid);
    if (!app)
        return std::nullopt;
    return AXElementBox{app};
}

std::optional<AXElementBox> SystemPanelAXDriver::systemWideElement() {
    if (!hasBus())
        return std::nullopt;
    return AXElementBox{systemWideBox};
}

std::optional<std::int32_t> SystemPanelAXDriver::processOf(const AXElementBox& element) {
    if (!hasBus() || element.element == 0 || element.element == systemWideBox)
        return std::nullopt;
    if (VirtualGoToSheet::isVirtual(element.element)) {
        if (!sheet.isOpen())
            return std::nullopt;
        return sheet.pid();
    }
    return axTree->processOf(element.element);
}

bool SystemPanelAXDriver::processExists(std::int32_t pid) {
    if (pid < 1)
        return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// ---- Observation -------------------------------------------------------------------------

std::optional<AXObserverID> SystemPanelAXDriver::createObserver(std::int32_t pid) {
    if (!hasBus() || pid <= 0 || isUnreadableSelf(pid))
        return std::nullopt;
    const std::lock_guard lock(observerLock);
    const auto id = nextObserver++;
    observers[id] = Observer{pid, {}};
    return id;
}

std::int32_t SystemPanelAXDriver::addNotification(AXObserverID observer,
                                                  const AXElementBox& element,
                                                  std::string_view notification) {
    if (!hasBus())
        return AXStatus::apiDisabled;
    const std::lock_guard lock(observerLock);
    const auto found = observers.find(observer);
    if (found == observers.end())
        return AXStatus::invalidUIElement;
    const bool added =
        found->second.registrations.emplace(element.element, std::string(notification)).second;
    return added ? AXStatus::success : AXStatus::notificationAlreadyRegistered;
}

std::int32_t SystemPanelAXDriver::removeNotification(AXObserverID observer,
                                                     const AXElementBox& element,
                                                     std::string_view notification) {
    if (!hasBus())
        return AXStatus::apiDisabled;
    const std::lock_guard lock(observerLock);
    const auto found = observers.find(observer);
    if (found == observers.end())
        return AXStatus::invalidUIElement;
    const auto erased =
        found->second.registrations.erase({element.element, std::string(notification)});
    return erased ? AXStatus::success : AXStatus::notificationNotRegistered;
}

void SystemPanelAXDriver::destroyObserver(AXObserverID observer) {
    const std::lock_guard lock(observerLock);
    observers.erase(observer);
}

void SystemPanelAXDriver::addEventListener(std::function<void(const AtspiEvent&)> listener) {
    if (listener)
        eventListeners.push_back(std::move(listener));
}

void SystemPanelAXDriver::handleEvent(const AtspiEvent& event) {
    axTree->noteEvent(event);
    for (const auto& listener : eventListeners)
        listener(event);
    for (const auto& notification : mapper->map(event)) {
        // The sheet goes with its dialog.
        if (sheet.isOpen() && notification.name == "AXUIElementDestroyed" &&
            (notification.element == sheet.window() ||
             axTree->isApplication(notification.element))) {
            if (notification.pid == sheet.pid())
                sheet.close();
        }
        deliver(notification);
    }
}

void SystemPanelAXDriver::deliver(const AXMappedNotification& notification) {
    {
        // The sheet's news also reaches those watching its dialog window.
        const AtspiNode owner =
            notification.element == VirtualGoToSheet::sheetBox ? sheet.window() : 0;
        // A notification registered on the application element stands for every object
        // of the process, as the platform's application observers do.
        // An application that left the bus took every object it had with it.
        const bool applicationGone = notification.name == "AXUIElementDestroyed" &&
                                     axTree->isApplication(notification.element);
        const auto app =
            applicationGone ? notification.element : axTree->application(notification.pid);
        std::vector<std::pair<AXObserverID, std::uint64_t>> targets;
        {
            const std::lock_guard lock(observerLock);
            for (const auto& [id, observer] : observers) {
                if (observer.pid != notification.pid)
                    continue;
                const auto& registered = observer.registrations;
                if (applicationGone) {
                    for (const auto& [element, name] : registered) {
                        if (name == notification.name)
                            targets.emplace_back(id, element);
                    }
                } else if (registered.contains({notification.element, notification.name}) ||
                           (app && registered.contains({app, notification.name})) ||
                           (owner && registered.contains({owner, notification.name}))) {
                    targets.emplace_back(id, notification.element);
                }
            }
        }
        for (const auto& [id, element] : targets)
            deliverNotification(id, AXElementBox{element}, notification.name);
    }
}

// ---- Input and the screen ----------------------------------------------------------------

std::optional<X11Session::Window> SystemPanelAXDriver::keyTarget() {
    if (!x11 || !x11->hasXTest())
        return std::nullopt;
    // Keys go wherever the X focus is: only into a window the window manager calls active.
    // Without a window manager there is nothing to check against; the bridge has checked
    // the front process already.
    if (const auto window = x11->activeWindow())
        return window;
    if (x11->hasWindowManager())
        return std::nullopt;
    return X11Session::Window{0};
}

bool SystemPanelAXDriver::postKeyEvents(std::uint16_t keyCode, std::uint64_t flags) {
    if (!hasBus())
        return false;
    const auto modifiers = flags & KeyFlag::modifiers;
    if (sheet.isOpen())
        return sheetKey(keyCode, modifiers);
    if (keyCode == KeyCode::g && modifiers == (KeyFlag::command | KeyFlag::shift))
        return openSheet();  // never sent on: the toolkits give the shortcut no meaning
    const auto symbol = XKeyMapping::keySymOf(keyCode);
    if (!symbol || !keyTarget())
        return false;
    return x11->postKey(XKeyMapping::modifierKeySymsOf(flags), *symbol);
}

bool SystemPanelAXDriver::postUnicodeEvents(std::u16string_view chunk) {
    if (!hasBus())
        return false;
    if (sheet.isOpen()) {
        if (frontmostProcess() != sheet.pid())
            return false;
        sheet.insert(unicode::toUTF8(chunk));
        return true;
    }
    const auto scalars = unicode::toUTF32(unicode::toUTF8(chunk));
    std::vector<XKeyMapping::KeySym> symbols;
    for (const auto scalar : scalars) {
        const auto symbol = XKeyMapping::keySymOfCharacter(scalar);
        if (!symbol)
            return false;  // nothing typed rather than a text with holes
        symbols.push_back(*symbol);
    }
    const auto target = keyTarget();
    if (!target)
        return false;
    for (const auto symbol : symbols) {
        // Checked before every key: a window that came to the front meanwhile gets none.
        if (keyTarget() != target || !x11->postKey({}, symbol))
            return false;
    }
    return true;
}

// ---- The Go-to-Folder sheet ----------------------------------------------------------------

const RecognisedDialog* SystemPanelAXDriver::frontmostDialog(std::int32_t& pid) {
    const auto front = frontmostProcess();
    if (!front || isUnreadableSelf(*front))
        return nullptr;
    const auto app = axTree->application(*front);
    const auto window = app ? axTree->focusedWindow(app) : 0;
    if (!window)
        return nullptr;
    pid = *front;
    return axTree->dialogOf(window);
}

bool SystemPanelAXDriver::openSheet() {
    std::int32_t pid = 0;
    const auto* dialog = frontmostDialog(pid);
    // A dialog that cannot be driven gets no sheet: the jump then ends with the field not
    // appearing, and nothing has been pressed in it.
    if (!dialog || !ToolkitNavigator::canNavigate(*dialog))
        return false;
    sheet.open(dialog->window, pid);
    const AXMappedNotification created{"AXSheetCreated", pid, VirtualGoToSheet::sheetBox};
    if (mainLoop) {
        mainLoop->post([this, created] {
            if (sheet.isOpen())
                deliver(created);
        });
    } else {
        deliver(created);
    }
    return true;
}

bool SystemPanelAXDriver::sheetKey(std::uint16_t keyCode, std::uint64_t modifiers) {
    // The sheet takes the keys meant for it; none of them reaches the dialog, where Escape
    // would cancel it and Return accept it. Only while its dialog is in front.
    if (frontmostProcess() != sheet.pid())
        return false;
    if (modifiers == 0 && keyCode == KeyCode::escape) {
        sheet.close();
        return true;
    }
    if (modifiers == 0 && (keyCode == KeyCode::returnKey || keyCode == KeyCode::keypadEnter))
        return confirmSheet();
    if (modifiers == KeyFlag::command && keyCode == KeyCode::a) {
        sheet.selectAll();
        return true;
    }
    if (modifiers == 0 && keyCode == KeyCode::deleteKey) {
        sheet.deleteBackward();
        return true;
    }
    return false;
}

bool SystemPanelAXDriver::confirmSheet() {
    const auto window = sheet.window();
    const auto folder = sheet.text();
    sheet.close();
    const auto* recognised = axTree->dialogOf(window);
    if (!recognised)
        return false;
    // A copy: the navigator's questions may deliver events that forget the dialog.
    const auto dialog = *recognised;
    return ToolkitNavigator::navigate(
        axTree->source(), dialog, folder,
        [](const std::string& path) {
            std::error_code error;
            return std::filesystem::is_directory(path, error);
        },
        navigatorKeyboard());
}

Gtk4Keyboard SystemPanelAXDriver::navigatorKeyboard() {
    // Posted as the bridge's own keys are, each only while a window is active; the sheet
    // is closed by now, so they reach the dialog.
    return {[this] { return postKeyEvents(KeyCode::a, KeyFlag::command); },
            [this] { return postKeyEvents(KeyCode::l, KeyFlag::command); },
            [this](const std::string& text) { return postUnicodeEvents(unicode::toUTF16(text)); },
            [this] { return postKeyEvents(KeyCode::deleteKey, 0); },
            [this] { return postKeyEvents(KeyCode::returnKey, 0); },
            [](double seconds) {
                // The dialog's process answers on its own: a short block of this loop.
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            },
            // Every character beyond ASCII may need a spare key code of its own.
            std::max<std::size_t>(1, x11 ? x11->spareKeyCodeCount() : 1)};
}

std::int32_t SystemPanelAXDriver::setSheetValue(AtspiNode node, std::string_view attribute,
                                                const AXAttributeValue& value) {
    if (sheet.attributes(node).role.empty())
        return AXStatus::invalidUIElement;
    if (attribute == "AXFocused")
        return std::holds_alternative<AXBoolean>(value) ? AXStatus::success
                                                        : AXStatus::illegalArgument;
    if (node != VirtualGoToSheet::fieldBox)
        return AXStatus::attributeUnsupported;
    if (attribute == "AXValue") {
        const auto* text = std::get_if<AXText>(&value);
        if (!text)
            return AXStatus::illegalArgument;
        sheet.setText(text->text);
        return AXStatus::success;
    }
    if (attribute == "AXSelectedTextRange") {
        const auto* range = std::get_if<AXRange>(&value);
        if (!range)
            return AXStatus::illegalArgument;
        sheet.select(range->location, range->length);
        return AXStatus::success;
    }
    return AXStatus::attributeUnsupported;
}

std::optional<AtspiRect> SystemPanelAXDriver::clientWindowFrame(std::int32_t pid,
                                                                const std::string& title) {
    if (!x11)
        return std::nullopt;
    // The process's window with that title; its only window when none has it.
    std::optional<X11Session::Window> match;
    int windowsOfProcess = 0;
    std::optional<X11Session::Window> only;
    for (const auto window : x11->clientList()) {
        if (x11->windowPID(window) != pid)
            continue;
        ++windowsOfProcess;
        only = window;
        if (x11->windowName(window) == title) {
            match = window;
            break;
        }
    }
    if (!match && windowsOfProcess == 1)
        match = only;
    const auto geometry = match ? x11->windowGeometry(*match) : std::nullopt;
    if (!geometry)
        return std::nullopt;
    return AtspiRect{static_cast<double>(geometry->x), static_cast<double>(geometry->y),
                     static_cast<double>(geometry->width), static_cast<double>(geometry->height)};
}

std::optional<std::int32_t> SystemPanelAXDriver::frontmostProcess() {
    if (x11) {
        if (const auto window = x11->activeWindow()) {
            if (const auto pid = x11->windowPID(*window))
                return pid;
        }
        if (x11->hasWindowManager())
            return std::nullopt;
    }
    if (!hasBus())
        return std::nullopt;
    // Without a window manager: the process whose window the bus reports active.
    for (const auto app : axTree->source().applications()) {
        const auto pid = axTree->processOf(app);
        if (!pid || isUnreadableSelf(*pid))
            continue;
        if (axTree->focusedWindow(app))
            return pid;
    }
    return std::nullopt;
}

double SystemPanelAXDriver::secondsSinceLastKeyDown() {
    if (!x11 || !x11->hasRawInput())
        return std::nan("");
    x11->syncInput();
    return x11->secondsSinceLastKeyDown();
}

double SystemPanelAXDriver::secondsSinceLastMouseUp() {
    if (!x11 || !x11->hasRawInput())
        return std::nan("");
    x11->syncInput();
    return x11->secondsSinceLastMouseUp();
}

bool SystemPanelAXDriver::isEscapeKeyDown() {
    return x11 && x11->isEscapeDown();
}

std::optional<AXPoint> SystemPanelAXDriver::pointerLocation() {
    if (!x11)
        return std::nullopt;
    const auto location = x11->pointerLocation();
    if (!location)
        return std::nullopt;
    return AXPoint{location->first, location->second};
}

std::optional<double> SystemPanelAXDriver::mainDisplayHeight() {
    if (!x11)
        return std::nullopt;
    return x11->displayHeight();
}

bool SystemPanelAXDriver::installKeyDownMonitors(KeyDownHandler handler) {
    if (!x11 || !x11->hasRawInput())
        return false;
    x11->setKeyHandler(std::move(handler));
    return true;
}

void SystemPanelAXDriver::removeKeyDownMonitors() {
    if (x11)
        x11->setKeyHandler(nullptr);
}

bool SystemPanelAXDriver::isProcessTrusted() {
    if (trustOverride)
        return trustOverride();
    if (!x11 || !hasAccessibilityBus || X11Session::isWaylandSession() || !x11->hasXTest())
        return false;
    return AccessibilityBus::isEnabled().value_or(false);
}

bool SystemPanelAXDriver::promptForTrust() {
    if (isProcessTrusted())
        return true;
    if (!trustOverride && x11 && hasAccessibilityBus)
        AccessibilityBus::enable();
    return isProcessTrusted();
}

// ---- Preferences ---------------------------------------------------------------------------

std::optional<PropertyListValue> SystemPanelAXDriver::preferenceValue(std::string_view domain,
                                                                      std::string_view key) {
    std::string file;
    if (domain == anyApplicationDomain) {
        file = ".GlobalPreferences";
    } else if (isPlainDomain(domain)) {
        file = std::string(domain);
    } else {
        return std::nullopt;
    }
    const auto content = readPropertyListFile(preferencesFolder + "/" + file + ".plist");
    if (!content)
        return std::nullopt;
    const auto* value = content->find(key);
    if (!value)
        return std::nullopt;
    return *value;
}

std::optional<std::string> SystemPanelAXDriver::resolveBookmark(const PropertyListValue::Data&) {
    return std::nullopt;
}

}  // namespace wayrune
