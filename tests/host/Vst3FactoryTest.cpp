/*
 * Opens the built module as a plain shared library, without JUCE's plug-in hosting, and checks
 * what its class factory reports. The fixture runs the platform's initialising entry point before
 * it asks for the factory, and undoes this in reverse after each test. The tests read the maker's
 * details and then walk the registered classes, comparing names, categories and identifiers with
 * fixed values.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstring>

namespace
{
// On Linux modulePath() is the bundle folder, which cannot be loaded itself, so the shared object
// inside it is named here.
juce::String moduleBinary()
{
#if JUCE_WINDOWS
    return HostedPlugin::modulePath();
#else
    return juce::File (HostedPlugin::modulePath()).getChildFile ("Contents/x86_64-linux/MORVELTA.so").getFullPathName();
#endif
}

/** The module opened directly, through the entry points that VST3 hosts call. */
class OpenedModule : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (library.open (moduleBinary())) << moduleBinary();

#if JUCE_LINUX
        using EntryFunction = bool (*) (void*);
        auto* entry = reinterpret_cast<EntryFunction> (library.getFunction ("ModuleEntry"));
        ASSERT_NE (entry, nullptr);
        // The module gets the handle it was loaded with, and must accept it before the factory is
        // requested.
        ASSERT_TRUE (entry (library.getNativeHandle()));
#elif JUCE_WINDOWS
        using InitFunction = bool (*)();
        auto* init = reinterpret_cast<InitFunction> (library.getFunction ("InitDll"));
        ASSERT_NE (init, nullptr);
        ASSERT_TRUE (init());
#endif

        using FactoryFunction = Steinberg::IPluginFactory* (*) ();
        auto* getFactory = reinterpret_cast<FactoryFunction> (library.getFunction ("GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    // GoogleTest calls this even when an assertion in SetUp() has failed, so the factory may still
    // be null and the exit function may not be found.
    void TearDown() override
    {
        // The factory's code lives in the module, so it is released before the module's exit
        // function runs.
        if (factory != nullptr)
            factory->release();

#if JUCE_LINUX
        using ExitFunction = bool (*)();
        if (auto* exit = reinterpret_cast<ExitFunction> (library.getFunction ("ModuleExit")))
            exit();
#elif JUCE_WINDOWS
        using ExitFunction = bool (*)();
        if (auto* exit = reinterpret_cast<ExitFunction> (library.getFunction ("ExitDll")))
            EXPECT_TRUE (exit());
#endif
    }

    // Closes the module in its destructor, after TearDown() has made its last calls into it.
    juce::DynamicLibrary library;
    Steinberg::IPluginFactory* factory = nullptr;
};

/** Compares a class identifier with four 32-bit words, laid out as the SDK lays them out on
    this platform (the COM-compatible byte order on Windows). */
void expectClassId (const Steinberg::TUID cid, juce::uint32 w0, juce::uint32 w1, juce::uint32 w2, juce::uint32 w3)
{
    // A TUID is 16 plain bytes, hence memcmp. The word 0xABCDEF01 is stored as AB CD EF 01 on
    // Linux and as 01 EF CD AB on Windows.
    const Steinberg::TUID expected = INLINE_UID (w0, w1, w2, w3);
    EXPECT_EQ (std::memcmp (cid, expected, sizeof (Steinberg::TUID)), 0)
        << juce::String::toHexString (cid, sizeof (Steinberg::TUID));
}

// Four characters packed with the first in the highest byte: 'Z', 'l', 'w', 'n' give 0x5A6C776E.
constexpr juce::uint32 manufacturerCode = ('Z' << 24) | ('l' << 16) | ('w' << 8) | 'n';
constexpr juce::uint32 pluginCode = ('M' << 24) | ('r' << 16) | ('v' << 8) | 't';
} // namespace

TEST_F (OpenedModule, FactoryNamesTheMaker)
{
    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "ZELWYN AUDIO");
    EXPECT_GT (std::strlen (info.url), 0u);
    EXPECT_NE (std::strchr (info.email, '@'), nullptr);
    // Masked, so that further flags may be set beside this one.
    EXPECT_EQ (info.flags & Steinberg::PFactoryInfo::kUnicode, Steinberg::PFactoryInfo::kUnicode);
}

TEST_F (OpenedModule, FactoryRegistersTheComponentAndTheController)
{
    // Fatal on a mismatch, because the loop below relies on exactly two indices.
    ASSERT_EQ (factory->countClasses(), 2);

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // A successful query adds a reference, which the release at the end of the test gives back.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);
    ASSERT_NE (factory2, nullptr);

    bool sawComponent = false, sawController = false;

    for (Steinberg::int32 i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        SCOPED_TRACE (info.category);

        EXPECT_STREQ (info.name, "MORVELTA");
        EXPECT_STREQ (info.vendor, "ZELWYN AUDIO");
        EXPECT_STREQ (info.version, "1.4.0");
        EXPECT_STREQ (info.subCategories, "Fx|Delay");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);
        // The bundled SDK names its own version here.
        EXPECT_TRUE (juce::String (info.sdkVersion).startsWith ("VST 3.")) << info.sdkVersion;

        // The classes may come in either order. With two classes, both flags can only end up true
        // if there is one of each category.
        if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            sawComponent = true;
            expectClassId (info.cid, 0xABCDEF01, 0x9182FAEB, manufacturerCode, pluginCode);
        }
        else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
        {
            sawController = true;
            expectClassId (info.cid, 0xABCDEF01, 0x1234ABCD, manufacturerCode, pluginCode);
        }
    }

    EXPECT_TRUE (sawComponent);
    EXPECT_TRUE (sawController);
    factory2->release();
}
