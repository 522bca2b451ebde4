target_sources(velumar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_file.h ${CMAKE_CURRENT_LIST_DIR}/message_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_error.h ${CMAKE_CURRENT_LIST_DIR}/store.h
  ${CMAKE_CURRENT_LIST_DIR}/store_posix.cpp)
