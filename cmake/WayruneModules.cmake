# One static library per module under Sources/<Module>/. Sources are collected from the
# module's folder (recursively), so adding a file needs no edit here. Headers are
# included as "<Module>/<Path>.hpp" from the Sources root.
#
# A module with a user interface keeps its Qt Widgets code in Sources/<Module>/Qt/:
# that folder is left out of the toolkit-free library <Module> and built as the library
# <Module>Qt (only when the application is built), linking <Module>, Qt and QT_DEPS.
# A module's Main/ folder holds a program's entry point, which is never part of a
# library: the program's own target names it.

function(wayrune_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT_DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/Sources/${name}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "^${dir}/(Qt|Main)/")
  _wayrune_library(${name} "${sources}" "${ARG_DEPS}")
  if(WAYRUNE_BUILD_APP)
    file(GLOB_RECURSE qt_sources CONFIGURE_DEPENDS "${dir}/Qt/*.cpp")
    if(qt_sources)
      # A Qt library of another module exists only once that module has Qt sources.
      set(qt_deps "")
      foreach(dep IN LISTS ARG_QT_DEPS)
        if(TARGET ${dep})
          list(APPEND qt_deps ${dep})
        endif()
      endforeach()
      _wayrune_library(${name}Qt "${qt_sources}" "${name};Qt6::Widgets;${qt_deps}")
      set_target_properties(${name}Qt PROPERTIES AUTOMOC ON)
      # Qt's lower-case `emit`, `signals` and `slots` macros would rewrite our own
      # `Signal::emit`; Qt code writes Q_EMIT, Q_SIGNALS and Q_SLOTS instead.
      target_compile_definitions(${name}Qt PUBLIC QT_NO_KEYWORDS)
    endif()
  endif()
endfunction()

function(_wayrune_library name sources deps)
  set(ARG_DEPS ${deps})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Sources")
    target_link_libraries(${name} PUBLIC wayrune_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/Sources")
    target_link_libraries(${name} INTERFACE wayrune_options ${ARG_DEPS})
  endif()
endfunction()

# A library of test doubles from Tests/Support/<Folder>/ (or Tests/Support itself).
function(wayrune_add_support name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/Tests/Support/${folder}")
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Tests")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gmock)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/Tests")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} GTest::gmock)
  endif()
endfunction()

# One GoogleTest executable per module from Tests/<Module>Tests/ (recursively), and for
# a module with a Qt library one more, <Module>QtTests, from Tests/<Module>Tests/Qt/.
# Every test runs with a fixed language and Qt's offscreen platform.
function(wayrune_add_tests module)
  cmake_parse_arguments(ARG "" "" "DEPS;QT_DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/Tests/${module}Tests")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "^${dir}/Qt/")
  _wayrune_test_executable(${module}Tests "${sources}" "${module};${ARG_DEPS}")
  if(WAYRUNE_BUILD_APP AND TARGET ${module}Qt)
    file(GLOB_RECURSE qt_sources CONFIGURE_DEPENDS "${dir}/Qt/*.cpp")
    _wayrune_test_executable(${module}QtTests "${qt_sources}" "${module}Qt;${ARG_DEPS};${ARG_QT_DEPS}")
  endif()
endfunction()

function(_wayrune_test_executable target sources deps)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${deps} GTest::gmock GTest::gtest_main)
  # The test presets set the rest of the environment every test runs in (language, Qt's
  # offscreen platform, the leak suppressions): a list given here is split into pairs.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
