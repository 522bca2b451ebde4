velumar_qtest(arq_test ${CMAKE_CURRENT_LIST_DIR}/arq_test.cpp)
set_target_properties(arq_test PROPERTIES AUTOMOC ON)
# The window's header brings in the code generated from its layout.
target_include_directories(arq_test PRIVATE $<TARGET_PROPERTY:velumar_gui,BINARY_DIR>/velumar_gui_autogen/include)
