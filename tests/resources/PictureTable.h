/*
 * Lists the name and pixel size of each editor picture in one constant array, so code can loop
 * over the pictures without repeating any of these facts. Row position carries meaning as well as
 * content, because the rows follow the loading order.
 */
#pragma once

/** The editor's pictures: identifier, file name and pixel size, in the editor's loading order. */
struct PictureEntry
{
    /* Matches fileName with the dot before the extension turned into an underscore, so
       "bottom_slider_handle.png" becomes "bottom_slider_handle_png". Change both together when a
       picture is renamed. */
    const char* identifier;
    const char* fileName;
    int width, height;
};

/* Being inline, the array is one shared object however many sources include the header. Insert a
   new row at its place in the loading order, not simply at the end. */
inline constexpr PictureEntry pictureTable[] = {
    { "MORV_main_background_fixed_Glow_png", "MORV_main_background_fixed_Glow.png", 1239, 1326 },
    { "knob_indicator_line_1_png", "knob_indicator_line_1.png", 95, 96 },
    { "knob_indicator_line_2_png", "knob_indicator_line_2.png", 95, 96 },
    { "knob_indicator_line_3_png", "knob_indicator_line_3.png", 95, 96 },
    { "knob_indicator_line_4_png", "knob_indicator_line_4.png", 95, 96 },
    { "feedback_handle_1_0_position_png", "feedback_handle_1_0_position.png", 47, 42 },
    { "feedback_handle_2_0_position_png", "feedback_handle_2_0_position.png", 47, 42 },
    { "feedback_handle_3_0_position_png", "feedback_handle_3_0_position.png", 47, 42 },
    { "feedback_handle_4_0_position_png", "feedback_handle_4_0_position.png", 47, 42 },
    { "tone_handle_1_0_position_png", "tone_handle_1_0_position.png", 47, 42 },
    { "tone_handle_2_0_position_png", "tone_handle_2_0_position.png", 47, 42 },
    { "tone_handle_3_0_position_png", "tone_handle_3_0_position.png", 47, 42 },
    { "tone_handle_4_0_position_png", "tone_handle_4_0_position.png", 47, 42 },
    { "dropdown_open_1_png", "dropdown_open_1.png", 86, 508 },
    { "dropdown_open_2_png", "dropdown_open_2.png", 86, 508 },
    { "dropdown_note_hovered_fixed_png", "dropdown_note_hovered_fixed.png", 78, 36 },
    { "bottom_slider_handle_png", "bottom_slider_handle.png", 71, 36 },
    { "toggle_standard_2_png", "toggle_standard_2.png", 75, 21 },
    { "toggle_alternating_2_png", "toggle_alternating_2.png", 75, 21 },
    { "toggle_offset_2_png", "toggle_offset_2.png", 75, 21 },
    { "MORV_Main_pill_mask_png", "MORV_Main_pill_mask.png", 350, 386 },
};
