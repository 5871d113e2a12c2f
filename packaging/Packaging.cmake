# The Debian package: `cpack` in the build folder writes wavestrike_VERSION_ARCH.deb.
# The desktop entry, icon and AppStream record go where a desktop and a software centre look.
set(WAVESTRIKE_APP_ID com.wavestrike.game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${WAVESTRIKE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${WAVESTRIKE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${WAVESTRIKE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wavestrike)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Wavestrike developers")
set(CPACK_PACKAGE_CONTACT "Wavestrike developers <games@wavestrike.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter: waves of enemy soldiers, level after level")
set(CPACK_PACKAGE_DESCRIPTION
    "Fight through numbered levels against waves of enemy soldiers, earn coins and spend them\n"
    "on weapons, upgrades and battle items. Plays in a desktop window, or headless with a bot.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)  # the build keeps its debug information; the package does not
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wavestrike.invalid/)
# Named by hand, one package for each shared library the program links (ldd shows them) or
# opens when first used (src/platform/window/lazy_link.txt, libcurl), and
# the font the window draws its texts with; tests/package checks the list against the binary.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libopengl0, libsqlite3-0, libcurl4, libpugixml1v5, libfribidi0, libsndfile1, libstb0, libfmt9, libcpp-httplib0.11, fonts-dejavu-core")
# The window draws through Mesa where no other OpenGL driver is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# Makes the package from the built tree and plays it unpacked (tests/package). Its own label:
#   ctest --test-dir build/default -L package
if(NOT WAVESTRIKE_SANITIZE)
  add_test(NAME package_test
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(package_test PROPERTIES LABELS package TIMEOUT 300)
endif()
