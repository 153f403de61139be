# Installs the build into a fresh folder and checks it the way the program looks: the command in
# the binary folder leads to the executable, the libraries the program loads lie beside the
# executable's real path, the desktop's launcher is where desktops look, and the installed program
# runs.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -P install_layout_test.cmake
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
if(NOT EXISTS ${PREFIX}/${DATADIR}/applications/chronella.desktop)
    message(FATAL_ERROR "the desktop file is not installed")
endif()
# Leaks are not this test's concern (a sanitized program reports one that GLib makes as it loads).
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    ${command} --screenshot ${PREFIX}/window.png
    WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${PREFIX}/window.png)
    message(FATAL_ERROR "the installed program did not run: ${result}")
endif()
file(REMOVE_RECURSE ${PREFIX})
