add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
# Only the header-only paint probe of the platform layer.
target_include_directories(bare_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
