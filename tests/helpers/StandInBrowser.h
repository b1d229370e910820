#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
    #include <cstdlib>
    #include <optional>
    #include <string>
    #include <unistd.h>
    #include <vector>

/** A temporary folder with a stand-in xdg-open first on PATH, for as long as it lives. Each call
    of the stand-in leaves one file "call.<pid>" holding its arguments, each ended by a NUL byte;
    the file appears complete in one rename. Before that, it leaves a file "inherited" if it holds
    the file descriptor named by WEBLINK_TEST_FILE open. PATH is restored, WEBLINK_TEST_FILE
    cleared and the folder removed afterwards. */
class StandInBrowser
{
public:
    explicit StandInBrowser (const juce::String& folderPrefix)
    {
        // One folder per test process: CTest runs the cases side by side.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (folderPrefix + juce::String (getpid()), "");

        if (const auto* path = std::getenv ("PATH"))
            savedPath = std::string (path);

        if (! folder.createDirectory())
            return;

        const auto launcher = folder.getChildFile ("xdg-open");
        ready = launcher.replaceWithText ("#!/bin/sh\n"
                                          "dir=$(dirname \"$0\")\n"
                                          "printf '%s\\0' \"$@\" > \"$dir/record.$$\"\n"
                                          "if [ -n \"$WEBLINK_TEST_FILE\" ] && [ -e \"/proc/$$/fd/$WEBLINK_TEST_FILE\" ]; then\n"
                                          "    : > \"$dir/inherited\"\n"
                                          "fi\n"
                                          "mv \"$dir/record.$$\" \"$dir/call.$$\"\n",
                                          false,
                                          false,
                                          "\n")
                && launcher.setExecutePermission (true);

        if (ready)
            setPath (folder.getFullPathName() + (savedPath ? ":" + juce::String (*savedPath) : juce::String()));
    }

    ~StandInBrowser()
    {
        if (savedPath)
            setenv ("PATH", savedPath->c_str(), 1);
        else
            unsetenv ("PATH");

        unsetenv ("WEBLINK_TEST_FILE");
        folder.deleteRecursively();
    }

    /** False when the folder or the stand-in could not be made; the tests check it first. */
    bool isReady() const { return ready; }

    const juce::File& getFolder() const { return folder; }

    static void setPath (const juce::String& path)
    {
        setenv ("PATH", path.toRawUTF8(), 1);
    }

    juce::Array<juce::File> calls() const
    {
        return folder.findChildFiles (juce::File::findFiles, false, "call.*");
    }

    /** Waits for the stand-in's first record; the bound only keeps a broken launch from hanging. */
    juce::Array<juce::File> waitForCalls() const
    {
        for (int i = 0; i < 2000 && calls().isEmpty(); ++i)
            juce::Thread::sleep (10);

        return calls();
    }

    static std::vector<std::string> argumentsIn (const juce::File& record)
    {
        juce::MemoryBlock bytes;
        record.loadFileAsData (bytes);

        std::vector<std::string> arguments;
        const auto* data = static_cast<const char*> (bytes.getData());
        size_t start = 0;

        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (data[i] == 0)
            {
                arguments.emplace_back (data + start, i - start);
                start = i + 1;
            }

        return arguments;
    }

private:
    juce::File folder;
    std::optional<std::string> savedPath;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE (StandInBrowser)
};
#endif
