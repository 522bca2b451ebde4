velumar_qtest(search_dialog_test ${CMAKE_CURRENT_LIST_DIR}/search_dialog_test.cpp)
set_target_properties(search_dialog_test PROPERTIES AUTOMOC ON)
# The windows' headers include their uic-generated layouts.
target_include_directories(search_dialog_test PRIVATE ${PROJECT_BINARY_DIR}/src/velumar_gui_autogen/include)

velumar_qtest(search_scale_test ${CMAKE_CURRENT_LIST_DIR}/search_scale_test.cpp)
set_target_properties(search_scale_test PROPERTIES AUTOMOC ON)
target_include_directories(search_scale_test PRIVATE ${PROJECT_BINARY_DIR}/src/velumar_gui_autogen/include)
set_tests_properties(search_scale_test PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=120;QT_ENABLE_HIGHDPI_SCALING=0")
