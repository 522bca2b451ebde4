target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help_viewer.h ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp)
