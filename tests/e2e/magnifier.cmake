# The eyedropper's magnifier on the screen, and on two monitors of different sizes.
tavrin_test(test_e2e_magnifier SOURCES test_e2e_magnifier.cpp LIBS desktop_support picker
            XVFB 1280x1024x24)
add_test(NAME test_e2e_magnifier_monitors
         COMMAND ${XVFB_RUN} 1600x1200x24 $<TARGET_FILE:test_e2e_magnifier> liesWholeOnThePointersMonitor
                 monitorsChangingWhileOn)
set_tests_properties(test_e2e_magnifier_monitors PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 300)
# Without DAMAGE nobody reports the redrawing under a magnifier that moved away.
add_test(NAME test_e2e_magnifier_no_damage
         COMMAND ${XVFB_RUN} 1280x1024x24 $<TARGET_FILE:test_e2e_magnifier>
                 showsThePixelsRoundThePointer aJumpOntoItCapturesTheScreenBeneath)
set_tests_properties(test_e2e_magnifier_no_damage PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb;XVFB_ARGS=-extension DAMAGE" TIMEOUT 300)
