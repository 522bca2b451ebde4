target_sources(velumar_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application.h ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guard.h
  ${CMAKE_CURRENT_LIST_DIR}/message_box.h ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel.h ${CMAKE_CURRENT_LIST_DIR}/panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form.h ${CMAKE_CURRENT_LIST_DIR}/form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts.h ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_button.h ${CMAKE_CURRENT_LIST_DIR}/spin_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outline.h ${CMAKE_CURRENT_LIST_DIR}/outline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/topmost.h ${CMAKE_CURRENT_LIST_DIR}/topmost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.h ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translations.h ${CMAKE_CURRENT_LIST_DIR}/translations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_style.h ${CMAKE_CURRENT_LIST_DIR}/menu_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_memo.h ${CMAKE_CURRENT_LIST_DIR}/message_memo.cpp)
target_sources(velumar_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bit_button.h ${CMAKE_CURRENT_LIST_DIR}/bit_button.cpp)
