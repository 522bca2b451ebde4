velumar_qtest(pictures_test ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp)
set_target_properties(pictures_test PROPERTIES AUTOMOC ON)
