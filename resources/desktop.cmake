# Desktop integration: the menu entry. The icon comes from tools/tools.cmake
# and the help file from resources/help.cmake.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velumar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
