# What `make install` puts under PREFIX and `make package` puts under /usr:
#   lib/kirv/            the distribution directory: programs, data, soft font, rasters
#   bin/kirv             the launcher (sets up ~/kirv, starts the editor there)
#   bin/krvexport, bin/pclrender
#   libexec/kirv-thumbnailer, share/thumbnailers/kirv.thumbnailer
#   share/applications/kirv.desktop, share/icons/hicolor/scalable/apps/kirv.svg
#   share/mime/packages/kirv.xml, share/man/man1/*.1.gz
# The files that name their own paths are written at install time by
# install_step.cmake, because `cmake --install --prefix` and CPack choose the
# prefix after configuring.

if(PROJECT_VERSION)
  set(KIRV_VERSION ${PROJECT_VERSION})
else()
  set(KIRV_VERSION 0.1.0)
endif()
set(KIRV_MAINTAINER "KIRV maintainers <kirv@example.org>" CACHE STRING
    "Maintainer named in the Debian package")

# Install rules give the build an `install` target, which Ninja cannot tell
# from a program built as "install"; the installer is built as kirv-installer
# and takes its name "install" in the distribution directory.
set_target_properties(kirv_installer PROPERTIES OUTPUT_NAME kirv-installer)
add_custom_command(TARGET dist POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rename ${KIRV_DIST}/kirv-installer ${KIRV_DIST}/install)

set(KIRV_DESKTOP_SRC ${CMAKE_SOURCE_DIR}/desktop)
set(KIRV_LIB_DEST lib/kirv)

# Manual pages, compressed as Debian keeps them.
file(GLOB KIRV_MAN_PAGES CONFIGURE_DEPENDS ${KIRV_DESKTOP_SRC}/man/*.1)
set(KIRV_MAN_OUTPUTS)
foreach(page ${KIRV_MAN_PAGES})
  get_filename_component(n ${page} NAME)
  set(out ${CMAKE_BINARY_DIR}/man/${n}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${page} > ${out}
    DEPENDS ${page})
  list(APPEND KIRV_MAN_OUTPUTS ${out})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${KIRV_MAN_OUTPUTS})

# Everything the install rules read; `make install` builds just this.
add_custom_target(installable DEPENDS dist dist_rasters man_pages pclrender)

install(TARGETS kirvanto SYMRAST RUNTIME DESTINATION ${KIRV_LIB_DEST})
install(PROGRAMS $<TARGET_FILE:kirv_installer> DESTINATION ${KIRV_LIB_DEST} RENAME install)
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KIRV_LIB_DEST}/install\")
endif()")
install(FILES ${KIRV_DATA_FILES} ${KIRV_SOFT_FONT} DESTINATION ${KIRV_LIB_DEST})
# The rasters are whatever SYMRAST ALL made in build/dist.
install(CODE "file(GLOB kirv_rasters \"${KIRV_DIST}/*.ptr\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${KIRV_LIB_DEST}\" TYPE FILE FILES \${kirv_rasters})")

install(TARGETS pclrender RUNTIME DESTINATION bin)
if(TARGET krvexport)
  # In the distribution directory, where it finds the library next to itself.
  add_dependencies(installable krvexport)
  install(TARGETS krvexport RUNTIME DESTINATION ${KIRV_LIB_DEST})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/desktop)
  file(CREATE_LINK ../${KIRV_LIB_DEST}/krvexport ${CMAKE_BINARY_DIR}/desktop/krvexport SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/krvexport DESTINATION bin)
endif()

install(FILES ${KIRV_DESKTOP_SRC}/kirv.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KIRV_DESKTOP_SRC}/kirv-mime.xml DESTINATION share/mime/packages RENAME kirv.xml)
install(FILES ${KIRV_MAN_OUTPUTS} DESTINATION share/man/man1)

# Last: the launcher, the thumbnailer and the desktop entry with their paths,
# the distribution's stamp, and on a direct install the list for uninstall.
install(CODE "set(KIRV_DESKTOP_SRC \"${KIRV_DESKTOP_SRC}\")
  set(KIRV_VERSION \"${KIRV_VERSION}\")
  set(KIRV_STAGE_ROOT \"${CMAKE_BINARY_DIR}/desktop\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_step.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kirv)
set(CPACK_PACKAGE_VERSION ${KIRV_VERSION})
set(CPACK_PACKAGE_CONTACT ${KIRV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "schematic editor for electronic circuit diagrams")
set(CPACK_PACKAGE_DESCRIPTION
  "KIRV is a small mouse-driven editor for electronic schematic diagrams: pick
symbols from a library, place them in eight orientations, join them with
wires, add labels, save .krv drawings and print them on a PCL laser printer
or to PDF and PNG. The kirv command sets up the user's own KIRV directory on
its first run and starts the editor there.")
# The package is installed into a staging DESTDIR with the prefix /usr, so
# that the files naming their paths name the real ones.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KIRV_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window loads SDL when it opens (platform/display/sdl_library), so no
# program names it among its libraries for the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.10)")
include(CPack)
