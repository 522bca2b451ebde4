target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sobre.h ${CMAKE_CURRENT_LIST_DIR}/Sobre.cpp ${CMAKE_CURRENT_LIST_DIR}/Sobre.ui)
