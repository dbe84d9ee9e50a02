# The eyedropper's readings on the server's news, on a plain Xvfb, under two
# compositing managers, and on a server without DAMAGE (where it polls).
pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
tavrin_test(test_e2e_eyedropper_news SOURCES test_e2e_eyedropper_news.cpp
            LIBS desktop_support picker PkgConfig::XCB PkgConfig::XCB_XTEST XVFB 1280x1024x24)
foreach(Compositor xcompmgr picom)
  add_test(NAME test_e2e_eyedropper_news_${Compositor}
           COMMAND ${XVFB_RUN} 1280x1024x24 $<TARGET_FILE:test_e2e_eyedropper_news>)
  set_tests_properties(test_e2e_eyedropper_news_${Compositor} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;TAVRIN_COMPOSITOR=${Compositor}" TIMEOUT 300)
endforeach()
add_test(NAME test_e2e_eyedropper_news_no_damage
         COMMAND ${XVFB_RUN} 1280x1024x24 $<TARGET_FILE:test_e2e_eyedropper_news>)
set_tests_properties(test_e2e_eyedropper_news_no_damage PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=xcb;XVFB_ARGS=-extension DAMAGE" TIMEOUT 300)
