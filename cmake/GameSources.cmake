# The game's sources, one folder per subsystem plus the scene compositions: the same for the
# desktop and the browser build.
set(GAME_DIRS level hud startup menus audio localization ads promotion scene scenes)
set(GAME_SOURCES)
foreach(dir ${GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
