add_executable(search_bench ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
target_link_libraries(search_bench PRIVATE benchmark::benchmark velumar_core)
# Search texts taken from the catalogue, shared with the tests.
target_include_directories(search_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
