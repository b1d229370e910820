/*
 * Checks how the device identifier is made: a machine ID is read from the first system file that
 * has one, or from the framework when none does, and is then hashed together with a fixed text. On
 * Linux the helpers work out the expected machine ID on their own and list child processes through
 * /proc, so the results are not compared with the code under test itself. The other tests pin the
 * hash with known values and give the file search small folders made for each case. A processor
 * must report the same identifier as these functions.
 */
#include "announcements/DeviceIdentifier.h"
#include "processor/PluginProcessor.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#if JUCE_LINUX
    #include <unistd.h>
#endif

namespace
{
// The length has to be checked as well, because containsOnly is also true for an empty text.
// SHA-256 gives 32 bytes, two digits each.
bool isLowerCaseSha256Hex (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}

#if JUCE_LINUX
/** The whole text of a file, read with the standard library; empty when it cannot be read. */
std::string fileText (const std::string& path)
{
    // When the file cannot be opened, the insertion below fails and the text stays empty. Reading
    // until the end also suits files in /proc, which report a size of 0.
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed (const std::string& text)
{
    // The cast matters: std::isspace is undefined for negative values, which a plain char above
    // 127 can have.
    const auto isSpace = [] (char c)
    { return std::isspace ((unsigned char) c) != 0; };

    auto begin = text.begin();
    auto end = text.end();
    // Runs up to the end for a blank text; the second loop then has nothing left to take off, and
    // the result is empty.
    while (begin != end && isSpace (*begin))
        ++begin;
    while (end != begin && isSpace (*(end - 1)))
        --end;
    return { begin, end };
}

/** The first machine ID file's trimmed text that is not empty, or an empty text. */
std::string machineIdFromFiles()
{
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
        if (const auto id = trimmed (fileText (path)); ! id.empty())
            return id;

    return {};
}

/** This process's children, zombies included: each /proc/<pid>/stat whose parent field is us. */
std::set<int> childProcesses()
{
    std::set<int> children;
    const auto self = (int) getpid();

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // A name that does not begin with digits, such as "self", gives 0 and is passed over by
        // the check below.
        const auto pid = entry.getFile().getFileName().getIntValue();
        // A process can end between the listing and this read. The text is then empty, has no
        // parenthesis and is skipped.
        const auto stat = fileText (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());

        // "pid (name) state ppid ...": the name may hold spaces and parentheses itself.
        const auto afterName = stat.rfind (')');
        // Searching from the back finds the parenthesis that closes the name: "12 (a) b) S 7"
        // leaves " S 7", from which state S and parent 7 are read.
        if (pid <= 0 || afterName == std::string::npos)
            continue;

        std::istringstream fields (stat.substr (afterName + 1));
        std::string state;
        int parent = 0;
        // The reads come first in the condition, so a line that cannot be parsed is never compared
        // with our own process ID.
        if (fields >> state >> parent && parent == self)
            children.insert (pid);
    }

    return children;
}
#endif
} // namespace

#if JUCE_LINUX
TEST (DeviceIdentifier, ReadingStartsNoProcess)
{
    // The framework works its device ID out once per process, so a second reading would start
    // nothing even where the first did: the check runs in a fresh copy of this program.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // Runs in the fresh copy too, since the threadsafe style starts the program again and goes
    // through this test up to EXPECT_EXIT.
    if (machineIdFromFiles().empty())
        GTEST_SKIP() << "no machine ID file has an ID here, so the framework's device ID is used, and that starts processes";

    // The first listing must come before the first reading, or a process started by it would count
    // as an old one. The copy exits with 0 when the set of children is unchanged and both texts
    // have content; otherwise the exit code is 1, and children that are new are printed first.
    EXPECT_EXIT (
        {
            const auto before = childProcesses();
            const auto machineId = DeviceIdentifier::readMachineId();
            const auto identifier = DeviceIdentifier::forThisComputer();
            const auto after = childProcesses();

            for (const auto pid : after)
                if (before.count (pid) == 0)
                    std::fprintf (stderr, "new child process %s\n", trimmed (fileText ("/proc/" + std::to_string (pid) + "/stat")).c_str());

            // _Exit: no static destructors in a process whose framework is still initialised.
            std::_Exit (after == before && machineId.isNotEmpty() && identifier.isNotEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "");
}

TEST (DeviceIdentifier, IsMadeFromTheTrimmedMachineIdFile)
{
    const auto machineId = machineIdFromFiles();
    // Follows the same fallback as the code under test, so the test also holds on a system with no
    // usable machine ID file.
    const auto expected = machineId.empty() ? juce::SystemStats::getUniqueDeviceID() : juce::String (machineId);

    EXPECT_EQ (DeviceIdentifier::readMachineId(), expected);
    EXPECT_EQ (DeviceIdentifier::forThisComputer(), DeviceIdentifier::fromMachineId (expected));
}
#endif

TEST (DeviceIdentifier, IsStableAndHidesTheSystemDeviceId)
{
    MORVELTAAudioProcessor first;
    // A second instance shows that the identifier belongs to the computer and not to one
    // processor.
    MORVELTAAudioProcessor second;
    const auto identifier = first.getDeviceIdentifier();

    EXPECT_TRUE (isLowerCaseSha256Hex (identifier)) << identifier;
    EXPECT_EQ (first.getDeviceIdentifier(), identifier);
    EXPECT_EQ (second.getDeviceIdentifier(), identifier);

    const auto system = DeviceIdentifier::readMachineId();
    EXPECT_EQ (identifier, DeviceIdentifier::fromMachineId (system));
    EXPECT_NE (identifier, juce::SHA256 (system.toUTF8()).toHexString()); // a text of our own is mixed in

    // An empty text is contained in any text, so the check would fail without this guard.
    if (system.isNotEmpty())
    {
        EXPECT_FALSE (identifier.containsIgnoreCase (system));
    }
}

TEST (DeviceIdentifier, EachSystemIdGivesItsOwnHashEvenWhenEmpty)
{
    // The texts differ by just a blank or by letter case, so fromMachineId must hash its input as
    // given; trimming belongs to the reading of the files.
    const char* systemIds[] = { "", " ", "a", "A", "a " };
    std::set<juce::String> seen;

    for (const auto* systemId : systemIds)
    {
        SCOPED_TRACE (testing::Message() << "\"" << systemId << "\"");
        const auto identifier = DeviceIdentifier::fromMachineId (systemId);

        EXPECT_TRUE (isLowerCaseSha256Hex (identifier)) << identifier;
        EXPECT_EQ (DeviceIdentifier::fromMachineId (systemId), identifier);
        // insert reports false for a value already in the set, so each identifier is compared with
        // all earlier ones.
        EXPECT_TRUE (seen.insert (identifier).second);
    }
}

// A change to the mixed-in text or to the hash would give computers in use a new identifier, so
// the values are fixed here and were worked out outside the program.
TEST (DeviceIdentifier, HashStaysTheSameAcrossReleases)
{
    struct Case
    {
        const char* machineId;
        const char* identifier;
    };

    // printf '%s' "ZELWYN AUDIO MORVELTA announcements device:<machine ID>" | sha256sum
    const Case cases[] = {
        { "", "8b429d98e3b87428a47f33b317c47479c88756f72a01876b41ef6af2ff1058d0" },
        { "0123456789abcdef0123456789abcdef", "1b87a4e655cabdaf68f5c49fc0403b9cb8b5f620f7e0d2195fbdb8118aa46ffc" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "\"" << c.machineId << "\"");
        EXPECT_EQ (DeviceIdentifier::fromMachineId (c.machineId), juce::String (c.identifier));
    }
}

TEST (DeviceIdentifier, FirstFileWithAnIdWins)
{
    struct Candidate
    {
        // Nothing is created for missing. A folder stands for a path that exists but cannot be
        // read as a file, which needs no change of permissions.
        enum Kind
        {
            missing,
            folder,
            text
        } kind;
        const char* content;
    };

    struct Case
    {
        const char* name;
        Candidate first, second;
        const char* expected;
    };

    const Candidate missing { Candidate::missing, nullptr };
    const Candidate folder { Candidate::folder, nullptr };
    const auto text = [] (const char* content)
    { return Candidate { Candidate::text, content }; };

    // A file with nothing but white space counts as having no ID, and the search goes on to the
    // next. Blanks within an ID are kept, and the result is empty when no candidate has one.
    const Case cases[] = {
        { "first", text ("0123456789abcdef0123456789abcdef\n"), text ("b\n"), "0123456789abcdef0123456789abcdef" },
        { "first missing", missing, text ("b\n"), "b" },
        { "first empty", text (""), text ("b"), "b" },
        { "first blank", text (" \t\r\n\n"), text ("\tb \r\n"), "b" },
        { "first unreadable", folder, text ("b\n"), "b" },
        { "inner spaces kept", text ("  a b\n"), text ("c"), "a b" },
        { "none has one", missing, text ("\n"), "" },
        { "neither exists", missing, missing, "" },
    };

    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("DeviceIdentifierTest", {});
    ASSERT_TRUE (root.createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new folder for each case, so that files of an earlier case cannot stand in for a
        // missing one.
        const auto folderOfCase = root.getNonexistentChildFile ("case", {});
        ASSERT_TRUE (folderOfCase.createDirectory());

        juce::Array<juce::File> files;
        for (const auto* candidate : { &c.first, &c.second })
        {
            // The files are named by their position, 0 and 1, as the array has not grown yet when
            // the name is made.
            const auto file = folderOfCase.getChildFile (juce::String (files.size()));

            if (candidate->kind == Candidate::folder)
            {
                ASSERT_TRUE (file.createDirectory());
            }
            else if (candidate->kind == Candidate::text)
            {
                // Writes the bytes exactly as given, since replaceWithText would convert the line
                // ends that some cases are about.
                ASSERT_TRUE (file.replaceWithData (candidate->content, std::char_traits<char>::length (candidate->content)));
            }

            // Added even when nothing was created, because the search must be handed the path that
            // does not exist.
            files.add (file);
        }

        EXPECT_EQ (DeviceIdentifier::firstMachineIdIn (files), juce::String (c.expected));
    }

    root.deleteRecursively();
}
