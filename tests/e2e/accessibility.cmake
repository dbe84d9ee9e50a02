# A screen reader's view: the real picker on Xvfb, read over AT-SPI by Debian's pyatspi
# (the system python3) on a private session bus with at-spi2-core's bus launcher.
add_test(NAME test_e2e_accessibility
         COMMAND ${XVFB_RUN} 1024x768x24 dbus-run-session -- /usr/bin/python3
                 ${CMAKE_CURRENT_SOURCE_DIR}/test_e2e_accessibility.py $<TARGET_FILE:tpicker>)
set_tests_properties(test_e2e_accessibility PROPERTIES TIMEOUT 300)
