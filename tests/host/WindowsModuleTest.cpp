/*
 * Examines the Windows module in two ways: as a loaded DLL, for the functions it exports and the
 * libraries it imports, and as a file, for its version resource. The fixture reads the whole
 * resource into memory once per test, and the tests then look up single values in that copy. The
 * import test instead walks the headers of the loaded image and looks for each named library in
 * the system folder.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
    #define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace
{
/** The module file's version resource, read as Explorer's properties page reads it. */
class VersionResource : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto path = HostedPlugin::modulePath();
        DWORD ignored = 0;
        // A size of zero means failure, and the assertion then reports the system's error code.
        // The second argument is required but carries nothing of use.
        const auto size = GetFileVersionInfoSizeW (path.toWideCharPointer(), &ignored);
        ASSERT_GT (size, 0u) << path << " has no version resource (error " << GetLastError() << ")";

        data.resize (size);
        ASSERT_TRUE (GetFileVersionInfoW (path.toWideCharPointer(), 0, size, data.data()));
    }

    /** The value at a VerQueryValue path, or null with its length zero. */
    const void* query (const wchar_t* subBlock, UINT& length)
    {
        // The result points into data, so it must not be freed and is valid only while data is
        // unchanged. The length counts characters for a string value and bytes for the other
        // values queried here.
        void* value = nullptr;
        length = 0;
        if (! VerQueryValueW (data.data(), subBlock, &value, &length))
            return nullptr;
        return value;
    }

    std::vector<unsigned char> data;
};

/** The names of the DLLs the loaded module imports, from its PE import directory. */
std::vector<std::string> importedLibraries (HMODULE module)
{
    // A module handle is the address at which the image is mapped. The offsets in its headers are
    // relative to that address, so adding them to base is enough; a file merely read into memory
    // would need them translated through its sections.
    const auto* base = reinterpret_cast<const unsigned char*> (module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos->e_lfanew);
    const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    std::vector<std::string> names;
    // An address of zero means that there is no import table. The caller treats the empty list as
    // a failure.
    if (directory.VirtualAddress == 0)
        return names;

    // The table carries no count: a descriptor filled with zeros ends it. Name is an offset to a
    // null-terminated string, which is copied, so the list outlives the module.
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress); entry->Name != 0; ++entry)
        names.emplace_back (reinterpret_cast<const char*> (base + entry->Name));

    return names;
}
} // namespace

TEST (WindowsModule, ExportsTheVst3EntryPoints)
{
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (HostedPlugin::modulePath())) << HostedPlugin::modulePath();

    for (const auto* name : { "GetPluginFactory", "InitDll", "ExitDll" })
        EXPECT_NE (library.getFunction (name), nullptr) << name;
}

TEST (WindowsModule, NeedsOnlyWindowsSystemLibraries)
{
    // A module linked against the MinGW runtime DLLs (libstdc++, libgcc, winpthread) or zlib1.dll
    // loads only where those happen to be on the PATH.
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (HostedPlugin::modulePath())) << HostedPlugin::modulePath();

    wchar_t systemFolder[MAX_PATH] {};
    ASSERT_GT (GetSystemDirectoryW (systemFolder, MAX_PATH), 0u);
    const auto systemDirectory = juce::File (juce::String (systemFolder));

    // The headers are read from the loaded image, so library has to stay open during this call.
    const auto names = importedLibraries (static_cast<HMODULE> (library.getNativeHandle()));
    EXPECT_FALSE (names.empty());

    for (const auto& name : names)
        EXPECT_TRUE (systemDirectory.getChildFile (juce::String (name)).existsAsFile()) << name << " is not in " << systemDirectory.getFullPathName();
}

TEST_F (VersionResource, NamesTheMakerAndTheProductInUsEnglish)
{
    // Block 040904E4: language 0x0409 (US English), code page 1252 (0x04E4).
    struct Case
    {
        const wchar_t* key;
        const wchar_t* expected;
    };

    const Case cases[] = { { L"CompanyName", L"ZELWYN AUDIO" },
                           { L"FileDescription", L"MORVELTA" },
                           { L"ProductName", L"MORVELTA" },
                           { L"FileVersion", L"1.4.0" },
                           { L"ProductVersion", L"1.4.0" } };

    for (const auto& c : cases)
    {
        // Gives, for example, \StringFileInfo\040904E4\CompanyName. A resource filed under another
        // language or code page would not be found.
        const auto path = std::wstring (L"\\StringFileInfo\\040904E4\\") + c.key;
        SCOPED_TRACE (juce::String (path.c_str()));

        UINT length = 0;
        const auto* value = static_cast<const wchar_t*> (query (path.c_str(), length));
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (juce::String (value), juce::String (c.expected));
    }
}

// Reads the binary version numbers, which are stored apart from the version strings and could
// disagree with them. Each 32-bit field packs two 16-bit numbers: 1 x 65536 + 4 = 0x00010004.
TEST_F (VersionResource, FixedPartIsVersionOneFourZeroZero)
{
    UINT length = 0;
    // The path of a single backslash selects the fixed block at the root of the resource.
    const auto* info = static_cast<const VS_FIXEDFILEINFO*> (query (L"\\", length));
    ASSERT_NE (info, nullptr);
    // Makes sure the whole structure is there before its fields are read.
    ASSERT_GE (length, sizeof (VS_FIXEDFILEINFO));
    EXPECT_EQ (info->dwSignature, 0xFEEF04BDu);

    // 1.4.0.0: major and minor in the high word pair, patch and build in the low one.
    EXPECT_EQ (info->dwFileVersionMS, 0x00010004u);
    EXPECT_EQ (info->dwFileVersionLS, 0x00000000u);
    EXPECT_EQ (info->dwProductVersionMS, 0x00010004u);
    EXPECT_EQ (info->dwProductVersionLS, 0x00000000u);
}

TEST_F (VersionResource, TranslationIsUsEnglishInCodePage1252)
{
    UINT length = 0;
    // The value is an array of 16-bit pairs, a language followed by a code page. Readers use it to
    // find the string block: 0x0409 and 1252 (0x04E4) together form the name 040904E4.
    const auto* pairs = static_cast<const WORD*> (query (L"\\VarFileInfo\\Translation", length));
    ASSERT_NE (pairs, nullptr);
    // One pair takes 2 x 2 = 4 bytes, so a second translation would make the length 8.
    ASSERT_EQ (length, 2 * sizeof (WORD)) << "exactly one language and code page";
    EXPECT_EQ (pairs[0], 0x0409);
    EXPECT_EQ (pairs[1], 1252);
}
