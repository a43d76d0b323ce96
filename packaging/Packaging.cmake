# Installing Nurvane as a desktop program, and its Debian package.
include(GNUInstallDirs)

# The one id of the desktop entry, the AppStream component and the icon.
set(NURVANE_APP_ID org.nurvane.Nurvane)
set(NURVANE_ICON_SIZES 16 32 48 64 128 256)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)

target_sources(nurvane PRIVATE ${pkg}/icons/icons.qrc)
target_compile_definitions(nurvane PRIVATE
  NURVANE_VERSION="${PROJECT_VERSION}" NURVANE_APP_ID="${NURVANE_APP_ID}")

install(TARGETS nurvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${NURVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${NURVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/icons/${NURVANE_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${NURVANE_ICON_SIZES})
  install(FILES ${pkg}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${NURVANE_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nurvane)
set(CPACK_PACKAGE_VENDOR Nurvane)
set(CPACK_PACKAGE_CONTACT "Nurvane <packages@nurvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planner for expectant parents")
# Debian wants the long description in lines of fewer than 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Nurvane keeps the facts of the pregnancy and works out the due date, the"
  "current week and the trimester; offers a dictionary of baby names with"
  "their origins and meanings; records prenatal appointments with the weight"
  "gained; keeps the guest list for the announcement and the shower, an"
  "equipment check list, a wish list and shopping lists, and a dated journal"
  "beside a set of tips. Everything is kept in one file in the user's data"
  "folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://nurvane.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SQLite driver as a plug-in at run time, so no library scan finds it.
# The windows and the printouts are laid out in Liberation Sans, found by name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2")
include(CPack)
