target_sources(velumar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cp1252.h ${CMAKE_CURRENT_LIST_DIR}/cp1252.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browse.h ${CMAKE_CURRENT_LIST_DIR}/browse.cpp)
