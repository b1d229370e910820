#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#if JUCE_LINUX
    #include <dlfcn.h>
#endif

/** Every DAW installs its own X error handler; JUCE installs one only in a standalone application,
    and Xlib's default ends the process at the first error. Xvfb runs no window manager, so some
    window-manager atoms a window asks for do not exist. */
inline void installHostXErrorHandler()
{
#if JUCE_LINUX
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*)
                        { return 0; });
#endif
}

/** A host window holding the plug-in's view, as a DAW opens it. */
inline std::unique_ptr<juce::AudioProcessorEditor> openHostedEditor (juce::AudioPluginInstance& instance)
{
    installHostXErrorHandler();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
    }
    return editor;
}
