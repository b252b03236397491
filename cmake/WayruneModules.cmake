# One static library per module under Sources/<Module>/. Sources are collected from the
# module's folder (recursively), so adding a file needs no edit here. Headers are
# included as "<Module>/<Path>.hpp" from the Sources root.

function(wayrune_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/Sources/${name}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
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

# One GoogleTest executable per module from Tests/<Module>Tests/ (recursively).
function(wayrune_add_tests module)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/Tests/${module}Tests")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${module}Tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${module} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;WAYRUNE_LANG=;QT_QPA_PLATFORM=offscreen"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
