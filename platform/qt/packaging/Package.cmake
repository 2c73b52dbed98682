# What a desktop install holds, and the Debian package of it (cpack -G DEB in the build folder).
set(PARVEX_APP_ID org.parvex.parvex)
set(PARVEX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

# The PNG icons come from the drawing of the window icon, so the two never differ.
add_executable(parvex_write_icons ${packaging}/WriteIcons.cpp)
target_link_libraries(parvex_write_icons PRIVATE parvex_qt)
target_compile_options(parvex_write_icons PRIVATE ${PARVEX_WARNINGS})
set(icon_folder ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_files)
foreach(size IN LISTS PARVEX_ICON_SIZES)
  list(APPEND icon_files ${icon_folder}/${size}x${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:parvex_write_icons> ${icon_folder} ${PARVEX_ICON_SIZES}
  DEPENDS parvex_write_icons
  COMMENT "Drawing the icon at its sizes")
add_custom_target(parvex_icons ALL DEPENDS ${icon_files})

configure_file(${packaging}/${PARVEX_APP_ID}.metainfo.xml
               ${CMAKE_CURRENT_BINARY_DIR}/${PARVEX_APP_ID}.metainfo.xml @ONLY)

install(TARGETS parvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/${PARVEX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PARVEX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/${PARVEX_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS PARVEX_ICON_SIZES)
  install(FILES ${icon_folder}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PARVEX_APP_ID}.png)
endforeach()

# What Debian asks of every package: the copyright, the package's changelog and the manual
# page, the last two compressed as gzip -9n does (no name, no time stamp).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
configure_file(${packaging}/changelog.Debian ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian @ONLY)
foreach(plain IN ITEMS changelog.Debian parvex.1)
  execute_process(COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/${plain}
                  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/${plain}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${packaging}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/parvex)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/parvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME parvex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parvex)
set(CPACK_PACKAGE_VENDOR "The Parvex authors")
set(CPACK_PACKAGE_CONTACT "The Parvex authors <authors@parvex.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "File splitter: pieces that fit on disks, and a batch file that joins them")
set(CPACK_PACKAGE_DESCRIPTION
    "A wizard that splits one file into numbered pieces of a chosen size, or\n straight onto blank disks, and writes a batch file whose copy command joins\n the pieces again.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries and the C++ runtime that the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(PARVEX_BUILD_TESTS)
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 300)
endif()
