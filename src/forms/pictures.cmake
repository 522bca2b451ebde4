target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pictures.h ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp)
