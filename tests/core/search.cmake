velumar_gtest(search_test ${CMAKE_CURRENT_LIST_DIR}/search_test.cpp)
