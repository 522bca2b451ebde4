add_executable(velumar_entry_text ${CMAKE_CURRENT_LIST_DIR}/entry_text.cpp)
target_link_libraries(velumar_entry_text PRIVATE velumar_gui)

# The real program under Xvfb and openbox, driven by real key presses and
# clicks (xdotool), the clipboard read back by another program (xclip).
add_test(NAME e2e_main_window
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/main_window.sh $<TARGET_FILE:velumar> $<TARGET_FILE:velumar_entry_text>)
set_tests_properties(e2e_main_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# Without any display the program says so in one line and ends.
add_test(NAME e2e_no_display COMMAND ${CMAKE_CURRENT_LIST_DIR}/no_display.sh $<TARGET_FILE:velumar>)
set_tests_properties(e2e_no_display PROPERTIES TIMEOUT 30)

add_test(NAME e2e_search_and_file
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/search_and_file.sh $<TARGET_FILE:velumar> $<TARGET_FILE:velumar_entry_text>)
set_tests_properties(e2e_search_and_file PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# Two copies of the program in one folder, each through its own windows.
add_test(NAME e2e_two_copies COMMAND ${CMAKE_CURRENT_LIST_DIR}/two_copies.sh $<TARGET_FILE:velumar>)
set_tests_properties(e2e_two_copies PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# A file-size limit (quotas, sandboxes) never ends the program.
add_test(NAME e2e_file_size_limit COMMAND ${CMAKE_CURRENT_LIST_DIR}/file_size_limit.sh $<TARGET_FILE:velumar>)
set_tests_properties(e2e_file_size_limit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# A Wayland session (weston nested in Xvfb, with XWayland): X11 chosen where
# it is reachable, native Wayland otherwise, and the window checks of
# session_test run on both.
add_test(NAME e2e_wayland
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland.sh $<TARGET_FILE:velumar> $<TARGET_FILE:velumar_entry_text>
          $<TARGET_FILE:session_test>)
set_tests_properties(e2e_wayland PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
