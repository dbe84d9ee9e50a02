# Debian's checks on the package that tpicker_deb builds (packaging.cmake): lintian,
# and the two validators on the desktop entry and metainfo as the package holds them.
set(PACKAGE_TREE_DIR ${CMAKE_BINARY_DIR}/package-tree)

# No error and no warning; an override would need a line of its own with its reason.
add_test(NAME lintian_deb
         COMMAND sh -c "exec lintian --fail-on error,warning --info \"$1\"/tpicker_*.deb" sh ${PACKAGE_DIR})

add_test(NAME package_tree
         COMMAND sh -c "rm -rf \"$1\" && exec dpkg-deb -x \"$2\"/tpicker_*.deb \"$1\""
                 sh ${PACKAGE_TREE_DIR} ${PACKAGE_DIR})
set_tests_properties(lintian_deb package_tree PROPERTIES FIXTURES_REQUIRED tpicker_deb TIMEOUT 300)
set_tests_properties(package_tree PROPERTIES FIXTURES_SETUP package_tree)

# Clean means nothing said beyond success. One remark is known and kept: AppStream does
# not know the reserved top-level domain of the id example.tavrin.tpicker (an info).
add_test(NAME package_desktop_file_validate
         COMMAND sh -c "out=$(desktop-file-validate \"$1\"/usr/share/applications/tpicker.desktop 2>&1) || { echo \"$out\"; exit 1; }
                        echo \"$out\"; [ -z \"$out\" ]"
                 sh ${PACKAGE_TREE_DIR})
add_test(NAME package_appstream_validate_pedantic
         COMMAND sh -c "out=$(appstreamcli validate --pedantic --no-net \"$1\"/usr/share/metainfo/*.metainfo.xml 2>&1) || { echo \"$out\"; exit 1; }
                        echo \"$out\"; ! echo \"$out\" | grep -E '^[A-Z]: ' | grep -v '^I: [^ ]*: cid-maybe-not-rdns ' | grep -q ."
                 sh ${PACKAGE_TREE_DIR})
set_tests_properties(package_desktop_file_validate package_appstream_validate_pedantic
                     PROPERTIES FIXTURES_REQUIRED package_tree)

# Both manual pages as `cmake --install` puts them: man formats them without a word
# of warning, and each documents the program's two options.
add_test(NAME installed_manual_pages
         COMMAND sh -c "for page in \"$1\"/usr/share/man/man1/tpicker.1.gz \"$1\"/usr/share/man/ja/man1/tpicker.1.gz; do
                          text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 \"$page\" 2>&1 >/dev/null) || exit 1
                          [ -z \"$text\" ] || { echo \"$page: $text\"; exit 1; }
                          shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l \"$page\" 2>/dev/null | col -b)
                          for option in --help --version; do
                            echo \"$shown\" | grep -Eq -- \"^ +$option( |\\$)\" || { echo \"$page: no $option\"; exit 1; }
                          done
                        done"
                 sh ${DESKTOP_STAGE_DIR})
set_tests_properties(installed_manual_pages PROPERTIES FIXTURES_REQUIRED desktop_stage)
