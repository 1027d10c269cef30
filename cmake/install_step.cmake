# The install step that needs the prefix chosen at install time; runs last
# inside cmake_install.cmake, so CMAKE_INSTALL_PREFIX, DESTDIR and the list of
# installed files are those of this install.
set(kirv_prefix "${CMAKE_INSTALL_PREFIX}")
set(kirv_root "$ENV{DESTDIR}${kirv_prefix}")
set(KIRV_BINDIR "${kirv_prefix}/bin")
set(KIRV_LIBDIR "${kirv_prefix}/lib/kirv")
set(KIRV_LIBEXECDIR "${kirv_prefix}/libexec")

# A staging directory of this install's own, so that installs into different
# prefixes at once do not share files.
string(MD5 kirv_key "${kirv_root}")
set(kirv_stage "${KIRV_STAGE_ROOT}/install-${kirv_key}")
file(REMOVE_RECURSE "${kirv_stage}")
file(MAKE_DIRECTORY "${kirv_stage}")

configure_file("${KIRV_DESKTOP_SRC}/kirv.sh.in" "${kirv_stage}/kirv" @ONLY)
configure_file("${KIRV_DESKTOP_SRC}/kirv-thumbnailer.sh.in" "${kirv_stage}/kirv-thumbnailer" @ONLY)
configure_file("${KIRV_DESKTOP_SRC}/kirv.desktop.in" "${kirv_stage}/kirv.desktop" @ONLY)
configure_file("${KIRV_DESKTOP_SRC}/kirv.thumbnailer.in" "${kirv_stage}/kirv.thumbnailer" @ONLY)

set(kirv_exec OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL DESTINATION "${KIRV_BINDIR}" TYPE FILE PERMISSIONS ${kirv_exec} FILES "${kirv_stage}/kirv")
file(INSTALL DESTINATION "${KIRV_LIBEXECDIR}" TYPE FILE PERMISSIONS ${kirv_exec}
     FILES "${kirv_stage}/kirv-thumbnailer")
file(INSTALL DESTINATION "${kirv_prefix}/share/applications" TYPE FILE FILES "${kirv_stage}/kirv.desktop")
file(INSTALL DESTINATION "${kirv_prefix}/share/thumbnailers" TYPE FILE FILES "${kirv_stage}/kirv.thumbnailer")

# The stamp by which the launcher knows whether a KIRV directory holds this
# distribution: the version and a digest of every file.
file(GLOB kirv_dist_files LIST_DIRECTORIES false "${kirv_root}/lib/kirv/*")
list(SORT kirv_dist_files)
set(kirv_stamp "kirv ${KIRV_VERSION}\n")
foreach(f ${kirv_dist_files})
  file(MD5 "${f}" sum)
  get_filename_component(n "${f}" NAME)
  string(APPEND kirv_stamp "${sum} ${n}\n")
endforeach()
file(WRITE "${kirv_stage}/.kirv-dist" "${kirv_stamp}")
file(INSTALL DESTINATION "${KIRV_LIBDIR}" TYPE FILE FILES "${kirv_stage}/.kirv-dist")

if("$ENV{DESTDIR}" STREQUAL "")
  # What `make uninstall` removes, relative to the prefix; a package leaves
  # that to dpkg.
  set(kirv_list "")
  foreach(f ${CMAKE_INSTALL_MANIFEST_FILES} "${KIRV_LIBDIR}/.kirv-installed")
    file(RELATIVE_PATH rel "${kirv_prefix}" "${f}")
    string(APPEND kirv_list "${rel}\n")
  endforeach()
  file(WRITE "${kirv_stage}/.kirv-installed" "${kirv_list}")
  file(INSTALL DESTINATION "${KIRV_LIBDIR}" TYPE FILE FILES "${kirv_stage}/.kirv-installed")

  # The desktop's caches; a package has dpkg's triggers for them.
  execute_process(COMMAND update-mime-database "${kirv_prefix}/share/mime"
                  RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND update-desktop-database -q "${kirv_prefix}/share/applications"
                  RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
endif()
file(REMOVE_RECURSE "${kirv_stage}")
