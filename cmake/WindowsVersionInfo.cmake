# Windows version resource of each plug-in module. JUCE 7.0.5's CMake writes one for apps only,
# so the modules get ours, filled from the settings given to juce_add_plugin.
function (morvelta_add_windows_version_info shared_code_target)
    get_target_property (MORVELTA_RC_COMPANY ${shared_code_target} JUCE_COMPANY_NAME)
    get_target_property (MORVELTA_RC_DESCRIPTION ${shared_code_target} JUCE_DESCRIPTION)
    get_target_property (MORVELTA_RC_PRODUCT ${shared_code_target} JUCE_PRODUCT_NAME)
    get_target_property (MORVELTA_RC_VERSION ${shared_code_target} JUCE_VERSION)

    # The fixed part has four numbers; missing ones are zero.
    string (REPLACE "." ";" numbers "${MORVELTA_RC_VERSION}")
    list (APPEND numbers 0 0 0 0)
    list (SUBLIST numbers 0 4 numbers)
    string (REPLACE ";" "," MORVELTA_RC_VERSION_COMMAS "${numbers}")

    set (rc_file "${CMAKE_CURRENT_BINARY_DIR}/${shared_code_target}_VersionInfo.rc")
    configure_file ("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/VersionInfo.rc.in" "${rc_file}" @ONLY)

    foreach (format IN ITEMS VST3 AAX)
        if (TARGET ${shared_code_target}_${format})
            target_sources (${shared_code_target}_${format} PRIVATE "${rc_file}")
        endif()
    endforeach()
endfunction()
