/*
 * Draws the editor's pictures and saves them as PNG files, or renders previews from a folder of
 * existing pictures. The arguments select one of the two jobs, and its result becomes the exit
 * code. In the first job a fixed table pairs every file name with a drawing function, and a loop
 * draws and writes the entries in table order. JUCE's shutdown cleanup runs last, after all
 * drawing is over.
 */
#include "Drawing.h"
#include "EditorPreview.h"
#include "Pictures.h"

#include <functional>

namespace
{
struct Picture
{
    const char* fileName;
    // Deferred, so building the table draws nothing; each image is made only when its entry is
    // called.
    std::function<juce::Image()> draw;
};

const std::vector<Picture>& getPictures()
{
    using namespace imagegen;
    // Built on the first call and kept until exit, so the returned reference stays valid. File
    // names count from 1 but the drawing functions count from 0: knob_indicator_line_4.png calls
    // drawKnobIndicator (3).
    static const std::vector<Picture> pictures {
        { "MORV_main_background_fixed_Glow.png", []
          { return drawBackground(); } },
        { "knob_indicator_line_1.png", []
          { return drawKnobIndicator (0); } },
        { "knob_indicator_line_2.png", []
          { return drawKnobIndicator (1); } },
        { "knob_indicator_line_3.png", []
          { return drawKnobIndicator (2); } },
        { "knob_indicator_line_4.png", []
          { return drawKnobIndicator (3); } },
        { "feedback_handle_1_0_position.png", []
          { return drawHandle (0, false); } },
        { "feedback_handle_2_0_position.png", []
          { return drawHandle (1, false); } },
        { "feedback_handle_3_0_position.png", []
          { return drawHandle (2, false); } },
        { "feedback_handle_4_0_position.png", []
          { return drawHandle (3, false); } },
        { "tone_handle_1_0_position.png", []
          { return drawHandle (0, true); } },
        { "tone_handle_2_0_position.png", []
          { return drawHandle (1, true); } },
        { "tone_handle_3_0_position.png", []
          { return drawHandle (2, true); } },
        { "tone_handle_4_0_position.png", []
          { return drawHandle (3, true); } },
        { "dropdown_open_1.png", []
          { return drawOpenList(); } },
        { "dropdown_open_2.png", []
          { return drawOpenList(); } },
        { "dropdown_note_hovered_fixed.png", []
          { return drawHoveredRow(); } },
        { "bottom_slider_handle.png", []
          { return drawMixHandle(); } },
        { "toggle_standard_2.png", []
          { return drawModeToggle (0); } },
        { "toggle_alternating_2.png", []
          { return drawModeToggle (1); } },
        { "toggle_offset_2.png", []
          { return drawModeToggle (2); } },
        { "MORV_Main_pill_mask.png", []
          { return drawPillMask(); } },
    };
    return pictures;
}

int writePictures (const juce::File& folder)
{
    // A folder that already exists counts as success, so repeated runs can use the same one.
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    for (const auto& picture : getPictures())
    {
        // The first failed write ends the run with 1; pictures written before it stay on disk.
        if (! imagegen::writePng (picture.draw(), folder.getChildFile (picture.fileName)))
            return 1;

        std::printf ("%s\n", picture.fileName);
    }

    return 0;
}

void printUsage()
{
    std::fprintf (stderr,
                  "usage: MorveltaImageGen <output folder>\n"
                  "       MorveltaImageGen --preview <pictures folder> <output folder>\n");
}
} // namespace

int main (int argc, char* argv[])
{
    // getChildFile resolves relative arguments against this folder and takes absolute paths as
    // they are.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Stays 2 when the arguments match neither form, which sets a usage error apart from the 1 of
    // a failed write.
    auto result = 2;

    if (argc == 2)
        result = writePictures (cwd.getChildFile (argv[1]));
    else if (argc == 4 && juce::String (argv[1]) == "--preview")
        result = imagegen::writePreviews (cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3]));
    else
        printUsage();

    // The font list is a shut-down singleton; release it before the leak checks run.
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
