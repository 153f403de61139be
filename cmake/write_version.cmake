# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the header with the program's version and the git description of the source folder (when
# it is a checkout), rewriting it only when either changed, so a build recompiles only then.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P write_version.cmake
set(description "")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty
        OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        set(description "")
    endif()
endif()
set(text "#pragma once\n#define CHRONELLA_VERSION \"${VERSION}\"\n#define CHRONELLA_GIT_DESCRIPTION \"${description}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUTPUT} "${text}")
endif()
