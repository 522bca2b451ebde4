target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Mensage4.h ${CMAKE_CURRENT_LIST_DIR}/Mensage4.cpp ${CMAKE_CURRENT_LIST_DIR}/Mensage4.ui)
