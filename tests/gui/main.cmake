velumar_qtest(mainwindow_test ${CMAKE_CURRENT_LIST_DIR}/mainwindow_test.cpp)
set_target_properties(mainwindow_test PROPERTIES AUTOMOC ON)
velumar_qtest(accessibility_test ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
set_target_properties(accessibility_test PROPERTIES AUTOMOC ON)
# A screen reader's view needs a real display and an accessibility bus.
add_executable(announce_test ${CMAKE_CURRENT_LIST_DIR}/announce_test.cpp)
target_link_libraries(announce_test PRIVATE velumar_gui Qt6::Test)
target_include_directories(announce_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(announce_test PROPERTIES AUTOMOC ON)
add_test(NAME announce_test
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../e2e/with_accessibility_bus.sh $<TARGET_FILE:announce_test>)
set_tests_properties(announce_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
# Menus and boxes at scale 1 and at scale 2 (sharp pictures at any scale).
velumar_qtest(menus_and_boxes_test ${CMAKE_CURRENT_LIST_DIR}/menus_and_boxes_test.cpp)
set_target_properties(menus_and_boxes_test PROPERTIES AUTOMOC ON)
add_test(NAME menus_and_boxes_test_scale2 COMMAND menus_and_boxes_test)
set_tests_properties(menus_and_boxes_test_scale2 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
