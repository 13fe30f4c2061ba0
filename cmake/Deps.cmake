# Third-party libraries, from Debian's packages, as imported targets named dep::<name>.
# Window libraries are looked up only when GAME_WINDOW_MODULES is on.
find_package(PkgConfig REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(dep::bullet ALIAS PkgConfig::BULLET)

find_package(SQLite3 REQUIRED)
add_library(dep::sqlite ALIAS SQLite::SQLite3)

find_package(CURL REQUIRED)
add_library(dep::curl ALIAS CURL::libcurl)

find_package(Threads REQUIRED)
add_library(dep::threads ALIAS Threads::Threads)

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(dep_glm INTERFACE)
target_include_directories(dep_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(dep_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)
add_library(dep::glm ALIAS dep_glm)

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(dep::stb ALIAS dep_stb)

find_path(NLOHMANN_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
add_library(dep_json INTERFACE)
target_include_directories(dep_json SYSTEM INTERFACE ${NLOHMANN_INCLUDE_DIR})
add_library(dep::json ALIAS dep_json)

find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
add_library(dep_httplib INTERFACE)
target_include_directories(dep_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(dep_httplib INTERFACE Threads::Threads)
add_library(dep::httplib ALIAS dep_httplib)
# Debian ships cpp-httplib compiled: link its library with the same feature macros it was built with.
pkg_check_modules(HTTPLIB_PC QUIET IMPORTED_TARGET cpp-httplib)
if(HTTPLIB_PC_FOUND)
  target_link_libraries(dep_httplib INTERFACE PkgConfig::HTTPLIB_PC)
endif()

find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
add_library(dep_cli11 INTERFACE)
target_include_directories(dep_cli11 SYSTEM INTERFACE ${CLI11_INCLUDE_DIR})
add_library(dep::cli11 ALIAS dep_cli11)

if(GAME_BENCH AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark QUIET)
endif()

if(GAME_WINDOW_MODULES)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_library(dep::sdl2 ALIAS PkgConfig::SDL2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  add_library(dep::sdl2_ttf ALIAS PkgConfig::SDL2_TTF)
  pkg_check_modules(SDL2_MIXER QUIET IMPORTED_TARGET SDL2_mixer)
  if(SDL2_MIXER_FOUND)
    add_library(dep::sdl2_mixer ALIAS PkgConfig::SDL2_MIXER)
  elseif(CMAKE_CROSSCOMPILING)
    # Debian's arm64 mixer headers cannot be installed beside the host's (their synthesizer dependency
    # conflicts), but the runtime can, and the host's headers are the same version: link the runtime.
    find_library(SDL2_MIXER_RUNTIME NAMES SDL2_mixer-2.0 libSDL2_mixer-2.0.so.0 REQUIRED)
    find_path(SDL2_MIXER_INCLUDE SDL_mixer.h PATHS /usr/include/SDL2 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    add_library(dep_sdl2_mixer INTERFACE)
    target_include_directories(dep_sdl2_mixer SYSTEM INTERFACE ${SDL2_MIXER_INCLUDE})
    target_link_libraries(dep_sdl2_mixer INTERFACE ${SDL2_MIXER_RUNTIME} PkgConfig::SDL2)
    add_library(dep::sdl2_mixer ALIAS dep_sdl2_mixer)
  else()
    message(FATAL_ERROR "SDL2_mixer not found (scripts/setup installs libsdl2-mixer-dev)")
  endif()
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  add_library(dep::gles ALIAS PkgConfig::GLES)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  add_library(dep::egl ALIAS PkgConfig::EGL)
endif()
