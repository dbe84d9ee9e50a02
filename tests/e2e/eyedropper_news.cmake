# The eyedropper's readings on the server's news, on a plain Xvfb, under two
# compositing managers, and on a server without DAMAGE (where it polls).
pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
tavrin_test(test_e2e_eyedropper_news SOURCES test_e2e_eyedropper_news.cpp
            LIBS desktop_support picker PkgConfig::XCB PkgConfig::XCB_XTEST XVFB 1280x1024x24)
foreach(Compositor xcompmgr picom)
  tavrin_xvfb_run(test_e2e_eyedropper_news_${Compositor} test_e2e_eyedropper_news 1280x1024x24
                  ENV TAVRIN_COMPOSITOR=${Compositor})
endforeach()
tavrin_xvfb_run(test_e2e_eyedropper_news_no_damage test_e2e_eyedropper_news 1280x1024x24
                ENV "XVFB_ARGS=-extension DAMAGE")
