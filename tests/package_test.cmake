# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it: the files it holds, the
# dependencies dpkg-shlibdeps found and those it names, and lintian's errors (where lintian is
# installed).
#   cmake -DBUILD_DIR=... -DOUT=... [-DLINTIAN=...] -P package_test.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} WORKING_DIRECTORY ${BUILD_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB package ${OUT}/chronella_*.deb)
if(NOT result EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack failed:\n${out}")
endif()

execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE listing)
foreach(file
        ./usr/bin/chronella ./usr/lib/chronella/chronella ./usr/lib/chronella/mpegdll.so
        ./usr/lib/chronella/gstreamer_media.so ./usr/lib/chronella/prefwin.so
        ./usr/lib/chronella/queuewin.so ./usr/lib/chronella/diarywin.so
        ./usr/lib/chronella/diaryrun.so ./usr/share/applications/chronella.desktop
        ./usr/share/metainfo/chronella.metainfo.xml
        ./usr/share/icons/hicolor/16x16/apps/chronella.png
        ./usr/share/icons/hicolor/256x256/apps/chronella.png
        ./usr/share/man/man1/chronella.1.gz ./usr/share/doc/chronella/copyright
        ./usr/share/doc/chronella/changelog.gz)
    string(FIND "${listing}" " ${file}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} is not in the package:\n${listing}")
    endif()
endforeach()
if(listing MATCHES " \\./usr/local|/build/")
    message(FATAL_ERROR "the package holds files outside /usr:\n${listing}")
endif()

execute_process(COMMAND dpkg-deb -f ${package} Depends OUTPUT_VARIABLE depends)
foreach(dependency libc6 libqt6widgets6 libqt6dbus6 libasound2 libgstreamer1.0-0 libcdio
        libmpg123-0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
    string(FIND "${depends}" ${dependency} at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not depend on ${dependency}: ${depends}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${package} Recommends OUTPUT_VARIABLE recommends)
string(FIND "${recommends}" fluid-soundfont-gm at)
if(at EQUAL -1)
    message(FATAL_ERROR "the package does not recommend the General MIDI soundfont")
endif()

if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --no-cfg ${package} OUTPUT_VARIABLE report
        ERROR_VARIABLE report)
    message("${report}")
    if(report MATCHES "(^|\n)E: ")
        message(FATAL_ERROR "lintian reports errors")
    endif()
endif()
file(REMOVE_RECURSE ${OUT})
