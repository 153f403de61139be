# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh folder and checks it the way the program looks: the command in
# the binary folder leads to the executable, the libraries the program loads lie beside the
# executable's real path, the installed program runs; and the way the desktop looks: the
# launcher, the icons, the manual page and the AppStream description are where the freedesktop.org
# desktop conventions put them, and the AppStream validator (where given) accepts the description.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -DMANDIR=share/man
#         [-DAPPSTREAMCLI=...] -P install_layout_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(command ${PREFIX}/${BINDIR}/chronella)
if(NOT EXISTS ${command})
    message(FATAL_ERROR "${command} is not installed")
endif()
file(REAL_PATH ${command} program)
get_filename_component(folder ${program} DIRECTORY)
foreach(loaded mpegdll.so gstreamer_media.so prefwin.so queuewin.so diarywin.so diaryrun.so)
    if(NOT EXISTS ${folder}/${loaded})
        message(FATAL_ERROR "${loaded} is not beside the installed program in ${folder}")
    endif()
endforeach()
set(data ${PREFIX}/${DATADIR})
foreach(file applications/chronella.desktop metainfo/chronella.metainfo.xml
        icons/hicolor/16x16/apps/chronella.png icons/hicolor/22x22/apps/chronella.png
        icons/hicolor/24x24/apps/chronella.png icons/hicolor/32x32/apps/chronella.png
        icons/hicolor/48x48/apps/chronella.png icons/hicolor/64x64/apps/chronella.png
        icons/hicolor/128x128/apps/chronella.png icons/hicolor/256x256/apps/chronella.png)
    if(NOT EXISTS ${data}/${file})
        message(FATAL_ERROR "${file} is not installed in ${data}")
    endif()
endforeach()
if(NOT EXISTS ${PREFIX}/${MANDIR}/man1/chronella.1.gz)
    message(FATAL_ERROR "the manual page is not installed")
endif()
# Its warnings fail the test as its errors do.
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${data}/metainfo/chronella.metainfo.xml
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the AppStream description is refused:\n${out}")
    endif()
endif()
execute_process(COMMAND ${command} --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^chronella [0-9]+\\.[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "the installed program's version: ${result} ${version}")
endif()
# Leaks are not this test's concern (a sanitized program reports one that GLib makes as it loads).
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    ${command} --screenshot ${PREFIX}/window.png
    WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/window.png)
    message(FATAL_ERROR "the installed program did not run: ${result}")
endif()
file(REMOVE_RECURSE ${PREFIX})
