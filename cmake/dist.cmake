# build/dist: the distribution directory, as a user receives it.
set(KIRV_DIST ${CMAKE_BINARY_DIR}/dist)
file(GLOB KIRV_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)

set(KIRV_DIST_OUTPUTS)
foreach(f ${KIRV_DATA_FILES})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${KIRV_DIST}/${n}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KIRV_DIST}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${KIRV_DIST}/${n}
    DEPENDS ${f})
  list(APPEND KIRV_DIST_OUTPUTS ${KIRV_DIST}/${n})
endforeach()

add_custom_target(dist_data ALL DEPENDS ${KIRV_DIST_OUTPUTS})
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KIRV_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:kirvanto> $<TARGET_FILE:SYMRAST> $<TARGET_FILE:kirv_installer> $<TARGET_FILE:krvexport> ${KIRV_DIST}/
  DEPENDS kirvanto SYMRAST kirv_installer krvexport dist_data)

# The printer raster of every symbol, made by the raster builder itself in
# the distribution directory; remade when a symbol file or the builder changes.
set(KIRV_RASTER_STAMP ${CMAKE_BINARY_DIR}/rasters.stamp)
add_custom_command(OUTPUT ${KIRV_RASTER_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env KIRV_DISPLAY=headless $<TARGET_FILE:SYMRAST> ALL > ${CMAKE_BINARY_DIR}/symrast.log
  COMMAND ${CMAKE_COMMAND} -E touch ${KIRV_RASTER_STAMP}
  WORKING_DIRECTORY ${KIRV_DIST}
  DEPENDS SYMRAST dist ${KIRV_DATA_FILES}
  COMMENT "Making the printer rasters of every symbol")
add_custom_target(dist_rasters ALL DEPENDS ${KIRV_RASTER_STAMP})
