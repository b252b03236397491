# Every third-party dependency, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(plist REQUIRED IMPORTED_TARGET libplist-2.0)
# The Linux desktop: the accessibility bus, its D-Bus session, X11 window properties,
# synthetic input and raw input events.
pkg_check_modules(atspi REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0 gio-2.0)
pkg_check_modules(x11input REQUIRED IMPORTED_TARGET x11 xtst xi)
# Reading messenger title strips: window images over xcb, text recognition with
# tesseract, and leptonica for its images.
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(tesseract REQUIRED IMPORTED_TARGET tesseract lept)
if(WAYRUNE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(WAYRUNE_BUILD_TESTS OR WAYRUNE_BUILD_BENCHMARKS)
  # Loopback servers: the update tests' and the pages the browser captures read
  # (cpp-httplib, built with TLS support).
  pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(WAYRUNE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
if(WAYRUNE_BUILD_APP)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Network)
  if(WAYRUNE_BUILD_TESTS)
    # QTest's input simulation for the widget tests.
    find_package(Qt6 REQUIRED COMPONENTS Test)
  endif()
  # The bar's global shortcuts grab keys on the X11 display.
  find_package(X11 REQUIRED)
endif()
