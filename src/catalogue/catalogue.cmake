target_sources(velumar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/cp1252_literal.h
  ${CMAKE_CURRENT_LIST_DIR}/entries.inc
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
