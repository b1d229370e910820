# Runs the generator into an empty folder and compares its pictures byte for byte with the
# committed ones, so the committed set is always what the generator draws.
#   cmake -DGENERATOR=<MorveltaImageGen> -DPICTURES=<resources/images> -DWORK=<folder> -P CheckPictures.cmake
file (REMOVE_RECURSE "${WORK}")
file (MAKE_DIRECTORY "${WORK}")

execute_process (COMMAND "${GENERATOR}" "${WORK}" RESULT_VARIABLE result OUTPUT_QUIET)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "MorveltaImageGen failed: ${result}")
endif()

file (GLOB generated RELATIVE "${WORK}" "${WORK}/*.png")
file (GLOB committed RELATIVE "${PICTURES}" "${PICTURES}/*.png")
list (SORT generated)
list (SORT committed)

if (NOT generated STREQUAL committed)
    message (FATAL_ERROR "generated pictures ${generated} differ from the committed ones ${committed}")
endif()

foreach (name IN LISTS generated)
    execute_process (COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${name}" "${PICTURES}/${name}" RESULT_VARIABLE different)

    if (different)
        message (FATAL_ERROR "${name} differs from what MorveltaImageGen draws: run it into resources/images")
    endif()
endforeach()
