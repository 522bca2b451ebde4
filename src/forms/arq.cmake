target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mensarq.h ${CMAKE_CURRENT_LIST_DIR}/mensarq.cpp ${CMAKE_CURRENT_LIST_DIR}/mensarq.ui)
