target_sources(velumar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
