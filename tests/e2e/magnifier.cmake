# The eyedropper's magnifier on the screen, and on two monitors of different sizes.
tavrin_test(test_e2e_magnifier SOURCES test_e2e_magnifier.cpp LIBS desktop_support picker
            XVFB 1280x1024x24)
tavrin_xvfb_run(test_e2e_magnifier_monitors test_e2e_magnifier 1600x1200x24
                ARGS liesWholeOnThePointersMonitor monitorsChangingWhileOn)
# Without DAMAGE nobody reports the redrawing under a magnifier that moved away.
tavrin_xvfb_run(test_e2e_magnifier_no_damage test_e2e_magnifier 1280x1024x24
                ENV "XVFB_ARGS=-extension DAMAGE"
                ARGS showsThePixelsRoundThePointer aJumpOntoItCapturesTheScreenBeneath)
# Without MIT-SHM the square round the pointer comes in the readings' replies.
tavrin_xvfb_run(test_e2e_magnifier_no_shm test_e2e_magnifier 1280x1024x24
                ENV "XVFB_ARGS=-extension MIT-SHM"
                ARGS showsThePixelsRoundThePointer aJumpOntoItCapturesTheScreenBeneath)
