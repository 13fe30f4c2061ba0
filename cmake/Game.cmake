# Build helpers shared by every folder.
#
#   game_library(NAME <target> [DIR <dir> | DIRS <dirs...>] [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#     Sources: <dir>/src/**/*.cpp; public headers: <dir>/include (DIRS: each of several folders, relative
#     to the current one, e.g. a library with one folder per concern). A missing dependency stops the
#     configure, except window targets with GAME_WINDOW_MODULES off (see _game_check_deps).
#
#   game_module(NAME <target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [EXCLUDE <subdirs...>])
#     A game layer (shell, gameplay, actors, meta): headers beside their sources, every *.cpp under the
#     folder except the EXCLUDEd sub-folders; included from the repository root ("shell/save/SaveBox.h").
#
#   game_test(NAME <exe> LABEL <label> SOURCES <files...> [LIBS <targets...>])
#     A GoogleTest executable registered with CTest under <label>; a missing source stops the configure,
#     libraries as for game_library.
#
#   game_bench(NAME <exe> SOURCES <files...> [LIBS <targets...>])

# The shared test data (the JSON parsing suite): the environment's GAME_TESTDATA_DIR when it holds it, else
# shared/testdata beside the checkout or beside one of its parents (a worktree sits a level or two deeper).
# A cached folder that has gone is looked up again.
if(NOT EXISTS "${GAME_TESTDATA_DIR}/json-suite")
  set(_testdata "${PROJECT_SOURCE_DIR}/../shared/testdata")
  set(_dir "${PROJECT_SOURCE_DIR}")
  foreach(_up RANGE 3)
    get_filename_component(_dir "${_dir}" DIRECTORY)
    if(EXISTS "${_dir}/shared/testdata/json-suite")
      set(_testdata "${_dir}/shared/testdata")
      break()
    endif()
  endforeach()
  if(DEFINED ENV{GAME_TESTDATA_DIR} AND EXISTS "$ENV{GAME_TESTDATA_DIR}/json-suite")
    set(_testdata "$ENV{GAME_TESTDATA_DIR}")
  endif()
  set(GAME_TESTDATA_DIR "${_testdata}" CACHE PATH "Folder of the shared test data" FORCE)
endif()

# How a test starts one of the build's executables in a shell command: through the emulator in a cross build
# (qemu-user runs the test, but a child it starts is on its own), directly otherwise. Ends in a space when set.
set(GAME_RUNNER "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " GAME_RUNNER)
  string(APPEND GAME_RUNNER " ")
endif()

set(GAME_WARNINGS -Wall -Wextra)
if(GAME_WERROR)
  list(APPEND GAME_WARNINGS -Werror)
endif()
# Every test links the layers it needs statically, with their debug information: compressed, a build folder
# takes less than half the disk (the debugger and the sanitizers' symbolizer read it as it is).
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_LOADED)
  check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" GAME_LINKER_COMPRESSES_DEBUG)
endif()
if(GAME_LINKER_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Dependencies are strict: every target a library, module, test or benchmark names must exist when it is
# declared, or the configure stops, so a misspelt name or a folder listed after its users cannot drop a
# target unseen. The one exception is the window modules (SDL2, OpenGL ES): with GAME_WINDOW_MODULES off
# (the arm64 build) they are not built, and whatever needs them, directly or through another left-out
# target, is left out too; game_report_left_out() prints that list at the end of the configure.
set(GAME_WINDOW_DEPS platform_input platform_window platform_render platform_audio platform_ui
    platform_ui_painter framework_camera dep::sdl2 dep::sdl2_ttf dep::sdl2_mixer dep::gles dep::egl)
set_property(GLOBAL PROPERTY GAME_WINDOW_TARGETS ${GAME_WINDOW_DEPS})
set_property(GLOBAL PROPERTY GAME_LEFT_OUT "")

# Sets <out> to TRUE when <what> may be declared: each target in ARGN exists, or is missing only because
# the window modules are off (then <what> is recorded as left out and counts as a window target itself).
function(_game_check_deps out what)
  get_property(window GLOBAL PROPERTY GAME_WINDOW_TARGETS)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      continue()
    endif()
    if(NOT GAME_WINDOW_MODULES AND t IN_LIST window)
      set_property(GLOBAL APPEND PROPERTY GAME_WINDOW_TARGETS ${what})
      set_property(GLOBAL APPEND PROPERTY GAME_LEFT_OUT "${what} (needs ${t})")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
    message(FATAL_ERROR "${what}: dependency `${t}` is not a target. Misspelt, or declared after "
                        "${what} (the root adds folders in dependency order)?")
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Prints what the configure left out for want of the window modules.
function(game_report_left_out)
  get_property(left GLOBAL PROPERTY GAME_LEFT_OUT)
  if(left)
    list(LENGTH left count)
    list(JOIN left "\n  " lines)
    message(STATUS "Left out without window modules (${count}):\n  ${lines}")
  endif()
endfunction()

function(game_library)
  cmake_parse_arguments(L "" "NAME;DIR" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(L_DIR)
    set(dirs ${L_DIR})
  elseif(L_DIRS)
    list(TRANSFORM L_DIRS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  else()
    set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  _game_check_deps(ok ${L_NAME} ${L_DEPS} ${L_PRIVATE_DEPS})
  if(NOT ok)
    return()
  endif()
  set(srcs "")
  set(includes "")
  set(private_includes "")
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "${L_NAME}: no folder ${dir}")
    endif()
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${dir}/src/*.cpp ${dir}/src/*.c)
    list(APPEND srcs ${dir_srcs})
    list(APPEND includes ${dir}/include)
    list(APPEND private_includes ${dir}/src)
  endforeach()
  if(srcs)
    add_library(${L_NAME} STATIC ${srcs})
    target_include_directories(${L_NAME} PUBLIC ${includes} PRIVATE ${private_includes})
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    target_compile_options(${L_NAME} PRIVATE ${GAME_WARNINGS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${includes})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS} ${L_PRIVATE_DEPS})
  endif()
endfunction()

function(game_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  _game_check_deps(ok ${M_NAME} ${M_DEPS} ${M_PRIVATE_DEPS})
  if(NOT ok)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    target_compile_options(${M_NAME} PRIVATE ${GAME_WARNINGS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
  endif()
endfunction()

# One test executable per sub-folder of a game layer's test folder (tests/shell/save -> shell_save_tests),
# every *.cpp in it, so suites join without editing a shared list.
#   game_layer_tests(LABEL <label> LIBS <targets...>)
function(game_layer_tests)
  cmake_parse_arguments(G "" "LABEL" "LIBS" ${ARGN})
  file(GLOB subs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub IN LISTS subs)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${sub} OR sub STREQUAL "support")
      continue()
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    if(srcs)
      # Every layer suite may draw headless screenshots: keep Mesa loaded so LeakSanitizer sees only ours.
      list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/render/PinGlDriver.cpp)
      game_test(NAME ${G_LABEL}_${sub}_tests LABEL ${G_LABEL} SOURCES ${srcs} LIBS ${G_LIBS})
      if(TARGET ${G_LABEL}_${sub}_tests)
        target_include_directories(${G_LABEL}_${sub}_tests PRIVATE ${PROJECT_SOURCE_DIR})
      endif()
    endif()
  endforeach()
endfunction()

function(game_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  # A listed source that is not there is a mistake, not a test to skip.
  foreach(src IN LISTS T_SOURCES)
    if(IS_ABSOLUTE ${src})
      set(path ${src})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "test ${T_NAME}: missing source ${src}")
    endif()
  endforeach()
  if(NOT T_SOURCES)
    message(FATAL_ERROR "test ${T_NAME}: no sources")
  endif()
  _game_check_deps(ok ${T_NAME} ${T_LIBS})
  if(NOT ok)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${T_NAME} PRIVATE ${GAME_WARNINGS})
  # Helpers every suite may use (the temporary folder), included by name: "TempDir.h".
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
    GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GAME_TESTDATA_DIR="${GAME_TESTDATA_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

function(game_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT GAME_BENCH OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  _game_check_deps(ok ${B_NAME} ${B_LIBS})
  if(NOT ok)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_options(${B_NAME} PRIVATE ${GAME_WARNINGS})
endfunction()

# game_headless_tool(NAME name SOURCES files...): a program that runs the game's own modules headless (the
# level probe, the replay benchmark), built from the game executable's sources (all but its main) with its
# libraries, switches and includes; the tools' shared headers (tools/levels/probe) are on its include path.
function(game_headless_tool)
  cmake_parse_arguments(T "" "NAME" "SOURCES" ${ARGN})
  get_target_property(game_dir game SOURCE_DIR)
  get_target_property(game_sources game SOURCES)
  set(sources ${T_SOURCES})
  foreach(source IN LISTS game_sources)
    if(NOT source MATCHES "main\\.cpp$")
      if(NOT IS_ABSOLUTE ${source})
        set(source ${game_dir}/${source})
      endif()
      list(APPEND sources ${source})
    endif()
  endforeach()
  add_executable(${T_NAME} ${sources})
  get_target_property(game_includes game INCLUDE_DIRECTORIES)
  target_include_directories(${T_NAME} PRIVATE ${game_includes} ${PROJECT_SOURCE_DIR}/tools/levels/probe)
  get_target_property(game_libraries game LINK_LIBRARIES)
  get_target_property(game_definitions game COMPILE_DEFINITIONS)
  target_link_libraries(${T_NAME} PRIVATE ${game_libraries} dep::json)
  if(game_definitions)
    target_compile_definitions(${T_NAME} PRIVATE ${game_definitions})
  endif()
  target_compile_options(${T_NAME} PRIVATE ${GAME_WARNINGS})
endfunction()
