# The keyboard held for the picker while the eyedropper is on, under window managers
# whose focus follows the pointer and under one that gives it on a click; with a
# key-recording window and a keyboard-grabbing probe of the test's own.
add_executable(key_recorder key_recorder.cpp)
target_link_libraries(key_recorder PRIVATE PkgConfig::XCB)
add_executable(grab_probe grab_probe.cpp)
target_link_libraries(grab_probe PRIVATE PkgConfig::XCB)

tavrin_test(test_e2e_keyboard_hold SOURCES test_e2e_keyboard_hold.cpp
  ${TEST_SUPPORT_DIR}/WindowManager.cpp ${TEST_SUPPORT_DIR}/WindowManager.h
  ${TEST_SUPPORT_DIR}/KeyRecorder.cpp ${TEST_SUPPORT_DIR}/KeyRecorder.h ${TEST_SUPPORT_DIR}/Polling.h
  LIBS desktop_support picker XVFB 1280x1024x24)
target_compile_definitions(test_e2e_keyboard_hold PRIVATE
  KEY_RECORDER_PATH="$<TARGET_FILE:key_recorder>" GRAB_PROBE_PATH="$<TARGET_FILE:grab_probe>")
add_dependencies(test_e2e_keyboard_hold key_recorder grab_probe)
set_tests_properties(test_e2e_keyboard_hold PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;TPICKER_TEST_WM=openbox-follow-mouse")
foreach(WM i3 openbox)
  tavrin_xvfb_run(test_e2e_keyboard_hold_${WM} test_e2e_keyboard_hold 1280x1024x24 ENV TPICKER_TEST_WM=${WM})
endforeach()
