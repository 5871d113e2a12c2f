# The browser build (emcmake, from scripts/web): the same engine and game with the page's front
# end. The libraries come from WAVESTRIKE_WEB_PREFIX (Debian's sources built for WebAssembly by
# scripts/web); the content from WAVESTRIKE_WEB_CONTENT (the desktop build's, whose clips and
# pictures are made by host tools). Nothing here is built by the desktop build.
set(WAVESTRIKE_WEB_PREFIX "" CACHE PATH "Libraries built for the browser (include/, lib/)")
set(WAVESTRIKE_WEB_CONTENT "" CACHE PATH "The game's content as the desktop build makes it")
if(NOT IS_DIRECTORY "${WAVESTRIKE_WEB_PREFIX}/lib" OR NOT IS_DIRECTORY "${WAVESTRIKE_WEB_CONTENT}")
  message(FATAL_ERROR "the browser build needs WAVESTRIKE_WEB_PREFIX and WAVESTRIKE_WEB_CONTENT: run scripts/web")
endif()
set(WEB_PREFIX ${WAVESTRIKE_WEB_PREFIX})

# Every file with exceptions on (this compiler leaves them off by default, and a caught JSON
# error would then abort). The shims fill what this compiler's C++ library lacks; only this
# build sees them.
add_compile_options(-fexceptions -Wall -Wextra -Wno-unused-command-line-argument)
# -O2 rather than the release default -O3: a seventh less time per file for this compiler.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
add_link_options(-fexceptions)
add_compile_definitions(FMT_HEADER_ONLY IMGUI_IMPL_OPENGL_ES3)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/shim)
include_directories(SYSTEM ${WEB_PREFIX}/include ${WEB_PREFIX}/include/SDL2 ${WEB_PREFIX}/include/imgui
                    ${WEB_PREFIX}/include/stb ${WEB_PREFIX}/include/freetype2
                    ${WEB_PREFIX}/include/fribidi)

set(WEB_LIBS ${WEB_PREFIX}/lib/libSDL2_ttf.a ${WEB_PREFIX}/lib/libfreetype.a ${WEB_PREFIX}/lib/libimgui.a
             ${WEB_PREFIX}/lib/libSDL2.a ${WEB_PREFIX}/lib/libsqlite3.a ${WEB_PREFIX}/lib/libfribidi.a
             ${WEB_PREFIX}/lib/libsndfile.a ${WEB_PREFIX}/lib/libpugixml.a ${WEB_PREFIX}/lib/libstb_image_write.a)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# The engine: the desktop's files less libcurl's client and the desktop's lazily opened window
# libraries (the page links SDL and WebGL as they are), with the page's beside them.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX ".*/net/Curl(Http|Library)\\.cpp$|.*/window/LazyLink\\.cpp$")
add_library(ws_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(ws_platform PUBLIC src)

include(${CMAKE_SOURCE_DIR}/cmake/GameSources.cmake)
add_library(ws_game STATIC ${GAME_SOURCES})
target_link_libraries(ws_game PUBLIC ws_platform)
# This compiler spends most of a game file's time in the same few headers: they are parsed once.
set(WEB_COMMON_HEADERS <nlohmann/json.hpp> <fmt/format.h> ${CMAKE_SOURCE_DIR}/src/platform/World.h)
target_precompile_headers(ws_game PRIVATE ${WEB_COMMON_HEADERS})

# The app: `play` only. Serving, balancing (processes) and auditing stay on the desktop; the
# page's own frame loop, local site and entry point replace the desktop's.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/web/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX
     ".*/app/(main|Serve|SiteServer|Balance|Audit)\\.cpp$")
add_library(ws_app STATIC ${APP_SOURCES})
target_link_libraries(ws_app PUBLIC ws_game)
target_compile_definitions(ws_app PRIVATE WAVESTRIKE_VERSION="${PROJECT_VERSION}")
target_precompile_headers(ws_app PRIVATE ${WEB_COMMON_HEADERS})
wavestrike_unity(ws_platform ws_game ws_app)

# The page: wavestrike.js + .wasm + .data (the content, preloaded at /content, and the font)
# beside index.html. One frame per browser callback: no ASYNCIFY.
set(WEB_OUT ${CMAKE_BINARY_DIR})
# SDL's audio start needs these of the runtime's library, and the page hooks the last one. In a
# file: their "$" would not survive the shell.
file(WRITE ${WEB_OUT}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")
add_executable(wavestrike src/app/web/WebMain.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp)
target_link_libraries(wavestrike PRIVATE ws_app ${WEB_LIBS})
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(wavestrike PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','ccall','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_ws_ui_rect','_ws_console']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_OUT}/library_funcs.json"
  "--preload-file=${WAVESTRIKE_WEB_CONTENT}@/content"
  "--preload-file=${WEB_FONT}@${WEB_FONT}")
set_target_properties(wavestrike PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_FONT}")
# The page itself and the game's site (the local site the build points at, served beside it).
add_custom_command(TARGET wavestrike POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${WAVESTRIKE_WEB_CONTENT}/site ${WEB_OUT}/site
  VERBATIM)
