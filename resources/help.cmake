# The help file: installed with the program's data, and copied beside the
# built program so that a run from the build folder finds it as well.
set(VELUMAR_HELP_FILE ${CMAKE_CURRENT_LIST_DIR}/help/vl32demo.hlp)

install(FILES ${VELUMAR_HELP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/velumar)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/src/vl32demo.hlp
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELUMAR_HELP_FILE} ${CMAKE_BINARY_DIR}/src/vl32demo.hlp
  DEPENDS ${VELUMAR_HELP_FILE}
  COMMENT "Copying the help file beside the program"
  VERBATIM)
add_custom_target(velumar_help ALL DEPENDS ${CMAKE_BINARY_DIR}/src/vl32demo.hlp)
if(TARGET velumar)
  add_dependencies(velumar velumar_help)
endif()
