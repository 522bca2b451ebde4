velumar_qtest(mainwindow_test ${CMAKE_CURRENT_LIST_DIR}/mainwindow_test.cpp)
set_target_properties(mainwindow_test PROPERTIES AUTOMOC ON)
velumar_qtest(accessibility_test ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
set_target_properties(accessibility_test PROPERTIES AUTOMOC ON)
