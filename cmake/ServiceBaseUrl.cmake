# The announcement service's base address: an https address, or for a test build a plain http
# address on this computer. Scheme and host (and port) only, no path, no trailing slash.
# Included by the top CMakeLists.txt; `cmake -DMORVELTA_SERVICE_BASE_URL=... -P` runs the check alone.
function (morvelta_check_service_base_url url)
    set (host_and_port "[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?")
    if (url MATCHES "^https://${host_and_port}$")
        return()
    endif()
    if (url MATCHES "^http://(127\\.0\\.0\\.1|localhost)(:[0-9]+)?$")
        return()
    endif()
    message (FATAL_ERROR "MORVELTA_SERVICE_BASE_URL \"${url}\" must be https://host, or http://127.0.0.1 or http://localhost with an optional port, with no path and no trailing slash")
endfunction()

if (CMAKE_SCRIPT_MODE_FILE)
    morvelta_check_service_base_url ("${MORVELTA_SERVICE_BASE_URL}")
endif()
