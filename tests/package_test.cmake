# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it: the files it holds, the
# dependencies dpkg-shlibdeps found and those it names, and what lintian finds (where it is
# installed): no error, no warning, and the binaries built with Debian's hardening.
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
        ./usr/bin/chronella ./usr/libexec/chronella/chronella ./usr/libexec/chronella/mpegdll.so
        ./usr/libexec/chronella/gstreamer_media.so ./usr/libexec/chronella/prefwin.so
        ./usr/libexec/chronella/queuewin.so ./usr/libexec/chronella/diarywin.so
        ./usr/libexec/chronella/diaryrun.so ./usr/share/applications/chronella.desktop
        ./usr/share/metainfo/chronella.metainfo.xml
        ./usr/share/icons/hicolor/16x16/apps/chronella.png
        ./usr/share/icons/hicolor/256x256/apps/chronella.png
        ./usr/share/man/man1/chronella.1.gz ./usr/share/doc/chronella/copyright
        ./usr/share/doc/chronella/changelog.gz ./usr/share/doc/chronella/README.md)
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
    execute_process(COMMAND ${LINTIAN} --no-cfg --display-info ${package} OUTPUT_VARIABLE report
        ERROR_VARIABLE report)
    message("${report}")
    if(report MATCHES "(^|\n)[EW]: ")
        message(FATAL_ERROR "lintian reports errors or warnings")
    endif()
    # A library without a call whose buffer size the compiler knows has nothing to check, and
    # lintian names it all the same; the program has such calls.
    if(report MATCHES "hardening-no-(bindnow|relro|pie)" OR
            report MATCHES "hardening-no-fortify-functions [[]usr/libexec/chronella/chronella[]]")
        message(FATAL_ERROR "binaries are built without Debian's hardening")
    endif()
endif()
file(REMOVE_RECURSE ${OUT})
