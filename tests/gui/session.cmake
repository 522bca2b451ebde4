# The window system the program runs on; under weston it is also run by
# the end-to-end check (e2e/wayland.sh), on XWayland and on native Wayland.
velumar_qtest(session_test ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp)
set_target_properties(session_test PROPERTIES AUTOMOC ON)
target_include_directories(session_test PRIVATE ${PROJECT_BINARY_DIR}/src/velumar_gui_autogen/include)
