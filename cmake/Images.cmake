# The editor's pictures, embedded from this explicit list into the static library MorveltaImages,
# which provides namespace BinaryData (BinaryData.h). tools/imagegen draws the pictures.
#
# JUCE 7.0.5's juce_add_binary_data is not used: its lookup hashes names with 33 instead of 31,
# and its files are not generated again when a picture changes. MorveltaBinaryDataBuilder writes
# the set instead and stops the build when two identifiers have the same hash.
get_filename_component (MORVELTA_IMAGE_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources/images" ABSOLUTE)

set (MORVELTA_IMAGE_FILES
    MORV_main_background_fixed_Glow.png
    knob_indicator_line_1.png
    knob_indicator_line_2.png
    knob_indicator_line_3.png
    knob_indicator_line_4.png
    feedback_handle_1_0_position.png
    feedback_handle_2_0_position.png
    feedback_handle_3_0_position.png
    feedback_handle_4_0_position.png
    tone_handle_1_0_position.png
    tone_handle_2_0_position.png
    tone_handle_3_0_position.png
    tone_handle_4_0_position.png
    dropdown_open_1.png
    dropdown_open_2.png
    dropdown_note_hovered_fixed.png
    bottom_slider_handle.png
    toggle_standard_2.png
    toggle_alternating_2.png
    toggle_offset_2.png
    MORV_Main_pill_mask.png)

set (morvelta_builder_source "${CMAKE_CURRENT_LIST_DIR}/../tools/binarydata/BinaryDataBuilder.cpp")

if (CMAKE_CROSSCOMPILING)
    # The builder runs during the build, so a cross build makes it with the build machine's
    # compiler (it is plain C++17) instead of for the target.
    find_program (MORVELTA_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set (morvelta_builder "${CMAKE_CURRENT_BINARY_DIR}/native/MorveltaBinaryDataBuilder")
    add_custom_command (OUTPUT "${morvelta_builder}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/native"
        COMMAND "${MORVELTA_HOST_CXX}" -std=c++17 -O2 -Wall -Wextra -Werror -o "${morvelta_builder}" "${morvelta_builder_source}"
        DEPENDS "${morvelta_builder_source}"
        COMMENT "Building the picture embedder for the build machine"
        VERBATIM)
    add_custom_target (MorveltaBinaryDataBuilder DEPENDS "${morvelta_builder}")
    set (morvelta_builder_file "${morvelta_builder}")
else()
    add_executable (MorveltaBinaryDataBuilder "${morvelta_builder_source}")
    target_compile_features (MorveltaBinaryDataBuilder PRIVATE cxx_std_17)
    target_compile_options (MorveltaBinaryDataBuilder PRIVATE -Werror)
    target_link_libraries (MorveltaBinaryDataBuilder PRIVATE juce::juce_recommended_warning_flags)
    set (morvelta_builder "$<TARGET_FILE:MorveltaBinaryDataBuilder>")
    set (morvelta_builder_file "")
endif()

set (morvelta_images_dir "${CMAKE_CURRENT_BINARY_DIR}/morvelta_images")
set (morvelta_images_inputs)
set (morvelta_images_outputs "${morvelta_images_dir}/BinaryData.h" "${morvelta_images_dir}/BinaryData.cpp")

foreach (name IN LISTS MORVELTA_IMAGE_FILES)
    string (REGEX REPLACE "\\.([^.]*)$" "_\\1" identifier "${name}")
    list (APPEND morvelta_images_inputs "${MORVELTA_IMAGE_DIR}/${name}")
    list (APPEND morvelta_images_outputs "${morvelta_images_dir}/${identifier}.cpp")
endforeach()

add_custom_command (OUTPUT ${morvelta_images_outputs}
    COMMAND "${morvelta_builder}" BinaryData "${morvelta_images_dir}" ${morvelta_images_inputs}
    DEPENDS MorveltaBinaryDataBuilder ${morvelta_builder_file} ${morvelta_images_inputs}
    COMMENT "Embedding the editor's pictures"
    VERBATIM)

add_library (MorveltaImages STATIC ${morvelta_images_outputs})
target_compile_features (MorveltaImages PRIVATE cxx_std_17)
target_compile_options (MorveltaImages PRIVATE -Werror)
target_include_directories (MorveltaImages PUBLIC "${morvelta_images_dir}")
# The tests compare the embedded bytes with the committed files.
target_compile_definitions (MorveltaImages INTERFACE MORVELTA_IMAGE_DIR="${MORVELTA_IMAGE_DIR}")
target_link_libraries (MorveltaImages PRIVATE juce::juce_recommended_warning_flags)

if (MORVELTA_BUILD_TESTS)
    # "Aa_png" and "BB_png" have the same hash (65 x 31 + 97 = 66 x 31 + 66): the builder must refuse them.
    set (collision_dir "${CMAKE_CURRENT_BINARY_DIR}/binarydata_collision")
    file (WRITE "${collision_dir}/Aa.png" "a")
    file (WRITE "${collision_dir}/BB.png" "b")
    add_test (NAME BinaryDataBuilder.RefusesIdentifiersWithTheSameHash
        COMMAND "${morvelta_builder}" BinaryData "${collision_dir}/out" "${collision_dir}/Aa.png" "${collision_dir}/BB.png")
    set_tests_properties (BinaryDataBuilder.RefusesIdentifiersWithTheSameHash PROPERTIES
        PASS_REGULAR_EXPRESSION "identifiers Aa_png and BB_png have the same hash")
endif()
