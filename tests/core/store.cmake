velumar_gtest(store_test ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp ${CMAKE_CURRENT_LIST_DIR}/store_test_util.h)
velumar_gtest(store_fault_test ${CMAKE_CURRENT_LIST_DIR}/store_fault_test.cpp ${CMAKE_CURRENT_LIST_DIR}/store_test_util.h)
