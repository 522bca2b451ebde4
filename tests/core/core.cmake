velumar_gtest(cp1252_test ${CMAKE_CURRENT_LIST_DIR}/cp1252_test.cpp)
velumar_gtest(browse_test ${CMAKE_CURRENT_LIST_DIR}/browse_test.cpp)
