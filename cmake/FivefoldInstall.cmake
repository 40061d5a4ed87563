# The installed game: the two executables, the data under share/fivefold, a desktop entry, icons,
# AppStream metadata and a man page for each executable; and its Debian package through CPack.
# The one version is project()'s: --version, the man pages, the metadata and the package carry it.

set(FIVEFOLD_APP_ID org.fivefold.Fivefold)
set(FIVEFOLD_RELEASE_DATE 2027-01-03)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${staged})

# An installed executable finds its data by this path from its own folder, so the tree still works
# when installed under another prefix than the one configured (the package installs under /usr).
file(RELATIVE_PATH FIVEFOLD_DATA_FROM_EXE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/fivefold/data)
target_compile_definitions(fivefold_app PRIVATE FIVEFOLD_DATA_FROM_EXE="${FIVEFOLD_DATA_FROM_EXE}")

install(TARGETS fivefold fivefold-tool)
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fivefold/data)

# The icon is the game's sword; its 256 px picture is drawn at build time by the same SVG loader
# the game draws its pictures with.
set(icon_svg ${PROJECT_SOURCE_DIR}/data/art/Icon_Sword.svg)
set(icon_png ${staged}/${FIVEFOLD_APP_ID}.png)
add_executable(fivefold-render-icon packaging/render_icon.cpp)
target_link_libraries(fivefold-render-icon PRIVATE fivefold_warnings PkgConfig::SDL2)
add_custom_command(OUTPUT ${icon_png}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:fivefold-render-icon> ${icon_svg} 256 ${icon_png}
  DEPENDS fivefold-render-icon ${icon_svg}
  COMMENT "Drawing the 256 px icon"
  VERBATIM)

configure_file(${packaging}/fivefold.metainfo.xml.in ${staged}/${FIVEFOLD_APP_ID}.metainfo.xml @ONLY)

# Man pages, compressed as Debian keeps them when gzip is there.
find_program(FIVEFOLD_GZIP gzip)
set(man_pages "")
foreach(page fivefold.6 fivefold-tool.6)
  configure_file(${packaging}/${page}.in ${staged}/${page} @ONLY)
  if(FIVEFOLD_GZIP)
    add_custom_command(OUTPUT ${staged}/${page}.gz
      COMMAND ${FIVEFOLD_GZIP} -9nc ${staged}/${page} > ${staged}/${page}.gz
      DEPENDS ${staged}/${page}
      VERBATIM)
    list(APPEND man_pages ${staged}/${page}.gz)
  else()
    list(APPEND man_pages ${staged}/${page})
  endif()
endforeach()
add_custom_target(fivefold_packaging ALL DEPENDS ${icon_png} ${man_pages})

install(FILES ${packaging}/fivefold.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${FIVEFOLD_APP_ID}.desktop)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${FIVEFOLD_APP_ID}.svg)
install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${staged}/${FIVEFOLD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `make package`: a .deb whose dependencies are the shared libraries the executables link
# (read by dpkg-shlibdeps) and the fonts and fontconfig the game finds its faces with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fivefold)
set(CPACK_PACKAGE_VENDOR "The Fivefold developers")
set(CPACK_PACKAGE_CONTACT "The Fivefold developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle battle RPG: five heroes, endless waves")
set(CPACK_PACKAGE_DESCRIPTION "Five heroes fight endless waves of monsters on their own, while you\
 level them, buy upgrades and rebirth for keys; bosses, dungeons, quests and a mine along the way.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core, fonts-wqy-microhei, fonts-thai-tlwg")
include(CPack)
