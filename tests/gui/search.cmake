velumar_qtest(search_dialog_test ${CMAKE_CURRENT_LIST_DIR}/search_dialog_test.cpp)
set_target_properties(search_dialog_test PROPERTIES AUTOMOC ON)
# The windows' headers include their uic-generated layouts.
target_include_directories(search_dialog_test PRIVATE ${PROJECT_BINARY_DIR}/src/velumar_gui_autogen/include)
