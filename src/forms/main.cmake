target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Mensage1.h ${CMAKE_CURRENT_LIST_DIR}/Mensage1.cpp ${CMAKE_CURRENT_LIST_DIR}/Mensage1.ui
  ${CMAKE_CURRENT_LIST_DIR}/startup.h ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_sources(velumar_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/text.h ${CMAKE_CURRENT_LIST_DIR}/text.cpp)
