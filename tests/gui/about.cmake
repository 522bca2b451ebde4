velumar_qtest(about_test ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp)
set_target_properties(about_test PROPERTIES AUTOMOC ON)
velumar_qtest(help_test ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp)
set_target_properties(help_test PROPERTIES AUTOMOC ON)
# The about box's header brings its generated layout header with it.
target_include_directories(about_test PRIVATE ${PROJECT_BINARY_DIR}/src/velumar_gui_autogen/include)
