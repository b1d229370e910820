# The test programs' stand-in for the C library's getaddrinfo (tests/helpers/BlockingNameLookup)
# must be seen by the shared libraries that a program loads, libcurl among them, also when the
# program itself is not linked with them.
function (morvelta_export_name_lookup target)
    if (CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options (${target} PRIVATE "LINKER:--export-dynamic-symbol=getaddrinfo")
    endif()
endfunction()
