/*
 * Checks the announcement requests from end to end: the target that reaches the server, the list
 * that comes back, which redirects are followed and how long a call may take. The fixture owns a
 * local server and points the service at its address, so a test sets an answer, makes a call
 * through the processor and then looks at what the server recorded. Those records grow over a
 * whole test, so the loops compare with a count taken before the call. An empty optional means
 * that no list came and is kept apart from a list with no entries. One test asks the redirect rule
 * directly without a server, and another calls the request function itself to give it a short
 * limit.
 */
#include "announcements/AnnouncementFetches.h"
#include "announcements/AnnouncementService.h"
#include "helpers/BlockingNameLookup.h"
#include "helpers/LocalHttpServer.h"
#include "helpers/ScopedServiceAddress.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

/*  The list request and the reports, run against a real HTTP server on 127.0.0.1: what arrives
    on the wire, and which answers give a list. */
namespace
{
using Fields = std::array<juce::String, 6>; // id, type, title, message, link_text, link_url

// Flattens the announcements into string arrays, so that EXPECT_EQ can compare a whole list at
// once and print the fields when it differs. The order here must stay that of Fields, because the
// expected rows are written by position.
std::vector<Fields> fieldsOf (const std::vector<Announcement>& list)
{
    std::vector<Fields> result;

    for (const auto& a : list)
        result.push_back ({ a.id, a.type, a.title, a.message, a.link_text, a.link_url });

    return result;
}

// Needed for texts with bytes above 127: juce::String's plain const char* constructor takes ASCII,
// so the bytes have to be marked as UTF-8 to be decoded.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// At namespace scope, so the answering lambdas below can use it without a capture. It is 31
// characters long, all ASCII, so its length in characters is also its length in bytes.
const juce::String goodAnswer = R"({"announcements":[{"id":"a1"}]})";

/** A server on 127.0.0.1 with the requests pointed at it. */
class AnnouncementRequests : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test waits on a server that
    // never opened its port.
    void SetUp() override { ASSERT_TRUE (server.isListening()); }

    // Asks for the list with a fixed identifier, for tests that look at the answer and not at the
    // target. The result is nullopt when no list was obtained; an empty array from the server
    // gives a vector of size 0 instead.
    std::optional<std::vector<Announcement>> fetch() const
    {
        return MORVELTAAudioProcessor::fetchAnnouncements ("device");
    }

    // Must stay declared before address, whose initialiser reads the server's base address.
    // Members are destroyed in reverse order, so the address object goes first, while the server
    // still exists.
    LocalHttpServer server;
    ScopedServiceAddress address { server.getBaseAddress() };
};
} // namespace

TEST_F (AnnouncementRequests, ListRequestSendsItsKeysInOrderAndTheIdentifierUnchanged)
{
    // Expected escapes by hand from the UTF-8 bytes: & 26, = 3D, + 2B, blank 20, % 25, # 23,
    // ? 3F, / 2F, * 2A, ! 21, ' 27, , 2C, $ 24; u-umlaut C3 BC, sharp s C3 9F, U+65E5 E6 97 A5.
    struct Case
    {
        const char* deviceIdentifier;
        // Everything that follows the key's name in the target, with the "=" included, so that the
        // row with an empty identifier can expect the bare key.
        const char* onTheWire;
    };
    const Case cases[] = {
        { "3f9a0c", "=3f9a0c" },
        { "a&b=c+d e", "=a%26b%3Dc%2Bd%20e" },
        { "Gr\xc3\xbc\xc3\x9f"
          "e \xe6\x97\xa5",
          "=Gr%C3%BC%C3%9Fe%20%E6%97%A5" },
        { "_-.~()", "=_-.~()" },
        { "*!',$", "=%2A%21%27%2C%24" }, // left alone by the escaping in the address text
        { "100%41#?/", "=100%2541%23%3F%2F" },
        { "", "" }, // the key alone, without "="
    };

    // Set once for the whole loop: the answer stays in force until the next respondWith.
    server.respondWith (LocalHttpServer::reply (200, R"({"announcements":[]})"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deviceIdentifier);
        // Comparing with this count shows that a call makes exactly one request, with no repeat,
        // and that back() below belongs to the current case.
        const auto before = server.getRequests().size();

        EXPECT_TRUE (MORVELTAAudioProcessor::fetchAnnouncements (utf8 (c.deviceIdentifier)).has_value());

        const auto requests = server.getRequests();
        ASSERT_EQ (requests.size(), before + 1);
        EXPECT_EQ (requests.back().method, "GET");
        EXPECT_EQ (requests.back().target,
                   juce::String ("/api/announcements?plugin=morvelta&license_type=paid&device_fingerprint") + c.onTheWire);
        EXPECT_TRUE (requests.back().body.isEmpty());
    }
}

TEST_F (AnnouncementRequests, ReportSendsItsKeysInOrderWithEachAction)
{
    MORVELTAAudioProcessor processor;
    // Taken from the same processor that sends the reports, since its value depends on the
    // computer and cannot be written into the table.
    const auto device = processor.getDeviceIdentifier(); // hexadecimal digits go out as they are

    struct Case
    {
        const char* announcementId;
        const char* action;
        // As in the list test, this holds the "=" too, so an empty announcement ID leaves the key
        // alone while the keys after it keep their values.
        const char* idOnTheWire;
    };
    const Case cases[] = {
        { "ann-7", "shown", "=ann-7" },
        { "a&b=c+d e", "clicked", "=a%26b%3Dc%2Bd%20e" },
        { "Gr\xc3\xbc\xc3\x9f"
          "e",
          "dismissed",
          "=Gr%C3%BC%C3%9Fe" },
        { "", "shown", "" }, // the first key alone
    };

    server.respondWith (LocalHttpServer::reply (200, "ok"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.announcementId) + " " + c.action);
        const auto before = server.getRequests().size();

        processor.sendAnnouncementEvent (utf8 (c.announcementId), c.action);

        const auto requests = server.getRequests();
        ASSERT_EQ (requests.size(), before + 1);
        EXPECT_EQ (requests.back().method, "POST");
        EXPECT_EQ (requests.back().target,
                   juce::String ("/api/analytics/announcement?announcement_id") + c.idOnTheWire
                       + "&action=" + c.action
                       + "&device_fingerprint=" + device
                       + "&license_type=paid");
        EXPECT_TRUE (requests.back().body.isEmpty());
    }
}

TEST_F (AnnouncementRequests, AReportDoesNotWaitForATricklingAnswer)
{
    // 20 bytes every 100 ms: fast enough for the connection's own stall limit of 100 bytes a
    // second, so only the report's own limits end it; read to 64 KiB it would take five and a half
    // minutes, longer than CTest waits.
    server.respondWith ([] (LocalHttpServer::Connection& connection)
                        {
                            // No Content-Length is announced, so the client cannot tell from the
                            // header where the body ends and would go on reading.
                            if (! connection.send ("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"))
                                return;

                            // Ends when the server is being stopped or when sending fails because
                            // the client has gone. Without the first check the server's shutdown
                            // could wait on this loop.
                            while (! connection.isStopping() && connection.send (juce::String::repeatedString ("x", 20)))
                                juce::Thread::sleep (100); });

    // Returns on the message thread; a hang fails at CTest's time-out.
    MORVELTAAudioProcessor processor;
    processor.sendAnnouncementEvent ("a1", "shown");
    // Shows that the report did go out, and once, so the quick return is not that of a call that
    // sent nothing.
    EXPECT_EQ (server.getRequests().size(), 1u);
}

TEST_F (AnnouncementRequests, AnswersGiveAListOnlyInTheExpectedForm)
{
    struct Case
    {
        const char* what;
        // Sent as it stands. The two rows with status 500 show that the body decides: a
        // well-formed list is taken in spite of the status, an HTML page is not.
        int status;
        const char* body;
        // nullopt expects no list at all. An engaged optional expects a list with exactly these
        // entries in this order, possibly none.
        std::optional<std::vector<Fields>> expected;
    };

    // Becomes an engaged optional holding an empty vector, which is a different expectation from
    // std::nullopt in the same column.
    const std::vector<Fields> none;
    // The number rows stand on both sides of two limits. 18 digits are kept and 19 refuse the
    // whole answer, even under the key "a", which gives no field. Exponents of 9 digits pass and
    // those of 10 do not, counted with leading zeros: 1e000000001 is accepted, while
    // 2.5E-0000000001 is refused although its value is harmless. Digits inside strings do not
    // count, whichever quote opens the string.
    const Case cases[] = {
        { "empty array: an empty list", 200, R"({"announcements":[]})", none },
        { "all six fields, in order, other keys ignored",
          200,
          R"({"version":2,"announcements":[{"id":"a1","type":"news","title":"T","message":"M","link_text":"L","link_url":"https://x.example/p?q=1","extra":true},{"id":"a2"}]})",
          std::vector<Fields> { { "a1", "news", "T", "M", "L", "https://x.example/p?q=1" }, { "a2", "", "", "", "", "" } } },
        { "error status with a good body", 500, R"({"announcements":[{"id":"e"}]})", std::vector<Fields> { { "e", "", "", "", "", "" } } },
        { "non-objects skipped, exact keys, null empty, numeric id",
          200,
          R"({"announcements":["s",5,null,[1],{"id":42,"title":null,"Title":"x"}]})",
          std::vector<Fields> { { "42", "", "", "", "", "" } } },
        { "UTF-8 text", 200, "{\"announcements\":[{\"title\":\"Gr\xc3\xbc\xc3\x9f"
                             "e\"}]}",
          std::vector<Fields> { { "", "", utf8 ("Gr\xc3\xbc\xc3\x9f"
                                                "e"),
                                  "",
                                  "",
                                  "" } } },
        { "no announcements key", 200, R"({"items":[]})", std::nullopt },
        { "announcements null", 200, R"({"announcements":null})", std::nullopt },
        { "announcements a string", 200, R"({"announcements":"[]"})", std::nullopt },
        { "announcements an object", 200, R"({"announcements":{"id":"a"}})", std::nullopt },
        { "array at the top", 200, R"([{"id":"a"}])", std::nullopt },
        { "HTML error page", 500, "<html><body>Internal error</body></html>", std::nullopt },
        { "empty body", 200, "", std::nullopt },
        { "object and array fields empty, as missing ones",
          200,
          R"({"announcements":[{"id":{"a":1},"type":[],"title":[1,2],"message":{},"link_text":"L","link_url":[{"x":"y"}]}]})",
          std::vector<Fields> { { "", "", "", "", "L", "" } } },
        { "numbers and booleans in the framework's texts, 18 digits whole",
          200,
          R"({"announcements":[{"id":7,"type":-12,"title":true,"message":false,"link_text":123456789012345678,"link_url":-123456789012345678}]})",
          std::vector<Fields> { { "7", "-12", "1", "0", "123456789012345678", "-123456789012345678" } } },
        { "long digit runs and exponents inside strings of both quotes",
          200,
          R"({"announcements":[{"id":"1234567890123456789012345","type":'1e1234567890',"title":"\"12345678901234567890"}]})",
          std::vector<Fields> { { "1234567890123456789012345", "1e1234567890", "\"12345678901234567890", "", "", "" } } },
        { "exponents of 9 digits", 200, R"({"a":1e000000001,"b":2.5E-123456789,"announcements":[{"id":"x"}]})", std::vector<Fields> { { "x", "", "", "", "", "" } } },
        { "19 digits", 200, R"({"announcements":[{"id":1234567890123456789}]})", std::nullopt },
        { "19 digits before a fraction", 200, R"({"a":-1234567890123456789.5,"announcements":[]})", std::nullopt },
        { "exponent of 10 digits", 200, R"({"a":1e1234567890,"announcements":[]})", std::nullopt },
        { "signed exponent of 10 digits", 200, R"({"a":2.5E-0000000001,"announcements":[]})", std::nullopt },
        { "UTF-8 byte-order mark alone, not read past (the sanitizer build checks)", 200, "\xef\xbb\xbf", std::nullopt },
        { "UTF-8 byte-order mark skipped", 200, "\xef\xbb\xbf"
                                                R"({"announcements":[{"id":"b"}]})",
          std::vector<Fields> { { "b", "", "", "", "", "" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.respondWith (LocalHttpServer::reply (c.status, utf8 (c.body)));

        const auto list = fetch();

        // Fatal on purpose: past this point the two optionals are either both engaged or both
        // empty, which is what makes reading *c.expected valid below.
        ASSERT_EQ (list.has_value(), c.expected.has_value());

        if (list.has_value())
        {
            EXPECT_EQ (fieldsOf (*list), *c.expected);
        }
    }
}

TEST_F (AnnouncementRequests, OversizedDeepOrBrokenAnswersGiveNoList)
{
    const auto limit = 64 * 1024; // the answer limit, 65536 bytes

    // A good answer padded with blanks inside its object to exactly `size` bytes.
    auto paddedTo = [] (int size)
    {
        // The head has 31 characters and the closing brace is one more, so for 65536 bytes 65504
        // blanks go between them: 31 + 65504 + 1. The text is all ASCII, so characters equal
        // bytes, and blanks are valid there, which leaves the size as the single difference
        // between the two rows that use it.
        const juce::String head (R"({"announcements":[{"id":"big"}])");
        return head + juce::String::repeatedString (" ", size - head.length() - 1) + "}";
    };

    // An object holding `arrays` nested arrays: nesting depth arrays + 1.
    auto nestedTo = [] (int arrays)
    {
        // The announcements array is closed before the deep value begins, so it adds nothing to
        // the depth: the object is 1 and 31 arrays make 32, the deepest nesting accepted here.
        return R"({"announcements":[],"deep":)" + juce::String::repeatedString ("[", arrays)
               + juce::String::repeatedString ("]", arrays) + "}";
    };

    // Brackets inside strings, behind an escaped quote and in a single-quoted string, do not count.
    const auto bracketsInStrings = R"({"announcements":[{"id":")" + juce::String::repeatedString ("[{", 100)
                                   + R"(\")" + juce::String::repeatedString ("[", 100) + R"(","type":')"
                                   + juce::String::repeatedString ("{", 100) + "'}]}";

    struct Case
    {
        juce::String what;
        LocalHttpServer::Response response;
        // Has three states: nullopt expects no list, an empty text expects a list whose content is
        // not looked at, and any other text expects a single announcement with that ID.
        std::optional<juce::String> expectedId;
    };
    // In the row with the minus sign, the object and the outer array of "deep" come before the 32
    // brackets, giving 2 + 32 = 34. In the first reset row the whole object arrives but 100 more
    // bytes were announced, so complete JSON is not enough when the body is cut short. The second
    // reset row stops after 20 of the 31 characters, just behind the quote that opens the "id"
    // key.
    const Case cases[] = {
        { "body of exactly the limit", LocalHttpServer::reply (200, paddedTo (limit)), juce::String ("big") },
        { "body one byte over the limit", LocalHttpServer::reply (200, paddedTo (limit + 1)), std::nullopt },
        { "body that never ends", LocalHttpServer::endlessBody(), std::nullopt },
        { "nesting depth 32", LocalHttpServer::reply (200, nestedTo (31)), juce::String() },
        { "nesting depth 33", LocalHttpServer::reply (200, nestedTo (32)), std::nullopt },
        { "200000 nested arrays", LocalHttpServer::reply (200, juce::String::repeatedString ("[", 200000)), std::nullopt },
        // The parser reads the quote as the number's first digit, so the brackets are not in a string.
        { "nesting depth 34 behind a minus sign and a quote",
          LocalHttpServer::reply (200, R"({"announcements":[],"deep":[-"1,)" + juce::String::repeatedString ("[", 32) + juce::String::repeatedString ("]", 32) + "]}"),
          std::nullopt },
        { "brackets in strings",
          LocalHttpServer::reply (200, bracketsInStrings),
          juce::String::repeatedString ("[{", 100) + "\"" + juce::String::repeatedString ("[", 100) },
        { "reset after a whole object, before the announced end", LocalHttpServer::resetAfter (goodAnswer, goodAnswer.length() + 100), std::nullopt },
        { "reset in the middle of the object", LocalHttpServer::resetAfter (goodAnswer.substring (0, 20), goodAnswer.length()), std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.respondWith (c.response);

        const auto list = fetch();

        ASSERT_EQ (list.has_value(), c.expectedId.has_value());

        // An empty expected ID marks the depth row whose announcements array is empty, so there is
        // no front() to read.
        if (list.has_value() && c.expectedId->isNotEmpty())
        {
            ASSERT_EQ (list->size(), 1u);
            EXPECT_EQ (list->front().id, *c.expectedId);
        }
    }
}

TEST_F (AnnouncementRequests, RedirectsAreFollowedOnlyToWebAddresses)
{
    // A good answer in a file, and a second server standing in for an FTP server.
    const juce::TemporaryFile file (".json");
    // The file has to exist and hold a good answer: a client that followed the file address would
    // then return a list and fail the case, whereas a missing file would give no list either way.
    ASSERT_TRUE (file.getFile().replaceWithText (goodAnswer));
    LocalHttpServer other;
    ASSERT_TRUE (other.isListening());
    // The second server gives a good answer to whatever it is asked, for the same reason: no list
    // from it must mean that the redirect was refused.
    other.respondWith (LocalHttpServer::reply (200, goodAnswer));

    const auto otherPort = juce::String (other.getPort());

    struct Case
    {
        juce::String location;
        bool expectList;
        // How many connections the second server may get from this case. For the ftp rows 0
        // demands more than a missing list: the client must not even connect.
        int connectionsToOther;
    };
    // The first row stays on the same server. The "//" row has no scheme and takes over that of
    // the request, so it leads to the second server by http. The last row shows that a scheme is
    // recognised in any letter case.
    const Case cases[] = {
        { "/moved", true, 0 },
        { other.getBaseAddress() + "/moved", true, 1 },
        { "//127.0.0.1:" + otherPort + "/moved", true, 1 },
        { juce::URL (file.getFile()).toString (false), false, 0 },
        { "file:///etc/passwd", false, 0 },
        { "ftp://127.0.0.1:" + otherPort + "/list.json", false, 0 },
        { "FTP://127.0.0.1:" + otherPort + "/list.json", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.location);
        // Copied so that the lambda holds a text of its own, since the server keeps the lambda
        // beyond this statement.
        const auto location = c.location;
        const auto connectionsBefore = other.getNumConnections();

        server.respondWith ([location] (LocalHttpServer::Connection& connection)
                            {
                                // One handler plays both parts: the first request goes to the API
                                // path and is redirected, and the request for /moved gets the
                                // list. A redirect back to this server therefore ends after one
                                // hop.
                                if (connection.getRequest().target.startsWith ("/moved"))
                                    LocalHttpServer::reply (200, goodAnswer) (connection);
                                else
                                    LocalHttpServer::reply (302, {}, "Location: " + location + "\r\n") (connection); });

        const auto list = fetch();

        EXPECT_EQ (list.has_value(), c.expectList);
        EXPECT_EQ (other.getNumConnections() - connectionsBefore, c.connectionsToOther);
    }
}

TEST_F (AnnouncementRequests, TooManyRedirectsGiveNoList)
{
    // Each answer sends the client one hop further: /hop1, /hop2, ...; the sixth hop is too many.
    struct Case
    {
        int redirects;
        bool expectList;
    };
    const Case cases[] = { { 5, true }, { 6, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.redirects);
        const auto redirects = c.redirects;

        server.respondWith ([redirects] (LocalHttpServer::Connection& connection)
                            {
                                const auto target = connection.getRequest().target;
                                // The hop number is carried in the path, so the handler needs no
                                // counter of its own. "/hop3" gives 3 once its first four
                                // characters are dropped, and the first request, for the API path,
                                // counts as hop 0.
                                const auto hop = target.startsWith ("/hop") ? target.substring (4).getIntValue() : 0;

                                // With 5 redirects, hops 0 to 4 are sent onward and hop 5 gets the
                                // list, six requests in all. With 6, hop 5 is redirected once more
                                // and the client gives up instead of asking for /hop6.
                                if (hop >= redirects)
                                    LocalHttpServer::reply (200, goodAnswer) (connection);
                                else
                                    LocalHttpServer::reply (302, {}, "Location: /hop" + juce::String (hop + 1) + "\r\n") (connection); });

        EXPECT_EQ (fetch().has_value(), c.expectList);
    }
}

// Needs no fixture, because the rule looks at two address texts and nothing is sent.
TEST (AnnouncementRedirects, NeverGoFromHttpsToPlainHttpNorOffTheWeb)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool allowed;
    };
    // From https the target must be https again. From http both http and https are allowed, so a
    // step up is possible but not a step down. The rows in mixed case show that the letter case of
    // the scheme changes nothing.
    const Case cases[] = {
        { "https://api.zelwyn-audio.example/api/announcements", "https://cdn.zelwyn-audio.example/list", true },
        { "https://api.zelwyn-audio.example/api/announcements", "HTTPS://api.zelwyn-audio.example/other", true },
        { "https://api.zelwyn-audio.example/api/announcements", "http://api.zelwyn-audio.example/api/announcements", false },
        { "HTTPS://api.zelwyn-audio.example/api/announcements", "Http://api.zelwyn-audio.example/list", false },
        { "https://api.zelwyn-audio.example/api/announcements", "ftp://api.zelwyn-audio.example/list", false },
        { "http://127.0.0.1:18431/api/announcements", "http://127.0.0.1:18431/moved", true },
        { "http://127.0.0.1:18431/api/announcements", "https://api.zelwyn-audio.example/list", true },
        { "http://127.0.0.1:18431/api/announcements", "file:///etc/passwd", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + c.to);
        EXPECT_EQ (AnnouncementService::mayRedirect (c.from, c.to), c.allowed);
    }
}

TEST_F (AnnouncementRequests, ARequestEndsAtItsTimeLimitWhereverItWaits)
{
    // Each of these would hold a request for far longer than its limit: the connection's own
    // limits are 30 s without a byte, and a stall floor of 100 bytes a second.
    auto delayedRedirects = [] (LocalHttpServer::Connection& connection)
    {
        // Waits 40 times 10 ms, about 400 ms, in short steps so that a stopping server is not held
        // up. One hop fits into the 700 ms limit but two take 800 ms, so the limit has to run
        // across the hops.
        for (int i = 0; i < 40 && ! connection.isStopping(); ++i)
            juce::Thread::sleep (10);

        // The same handler answers /again too, so this chain never reaches a list.
        LocalHttpServer::reply (307, {}, "Location: /again\r\n") (connection);
    };

    auto trickle = [] (LocalHttpServer::Connection& connection)
    {
        // Leaves the object open and goes on with blanks, which are valid JSON there, so the
        // reader has neither an error nor an end to stop at.
        if (! connection.send ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"announcements\":[]"))
            return;

        // 20 bytes each 100 ms are about 200 bytes a second, above the stall floor, so that floor
        // does not end the request.
        while (! connection.isStopping() && connection.send (juce::String::repeatedString (" ", 20)))
            juce::Thread::sleep (100);
    };

    struct Case
    {
        const char* what;
        LocalHttpServer::Response response;
    };
    std::vector<Case> cases = {
        { "every hop answers late with a redirect", delayedRedirects },
        { "a body that trickles", trickle },
    };
#if ! JUCE_WINDOWS
    // Cancelling closes the request's WinINet handles, which Wine's WinINet does not turn into an
    // end of a request blocked waiting for its answer; the other two end between reads.
    cases.push_back ({ "no answer at all", LocalHttpServer::neverAnswer() });
#endif

    // Short, to keep the test quick, yet longer than one late hop of 400 ms.
    constexpr int limitMs = 700;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.respondWith (c.response);
        // 30 s is far above what the check on the elapsed time allows, so a request that ended by
        // this time-out would fail the case.
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (30000);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Called directly and not through the processor, because the limit can be handed over
        // here.
        const auto body = AnnouncementService::request (juce::URL (server.getBaseAddress() + "/api/announcements"), options, { 4096, limitMs });
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_FALSE (body.has_value());
        // Generous: the limit is what matters, not the moment the cancel lands.
        EXPECT_LT (elapsed, limitMs + 2000.0);
        EXPECT_GE (server.getNumConnections(), 1);
    }
}

TEST_F (AnnouncementRequests, AReportHoldsTheMessageThreadAtMostItsFiveSecondsInAll)
{
    // Five redirects, each hop answered after 1.5 s: 9 s in all if every hop had limits of its own.
    auto lateRedirects = [] (LocalHttpServer::Connection& connection)
    {
        // 150 times 10 ms give the 1.5 s. The answers fall at about 1.5, 3.0 and 4.5 s, so some
        // four requests start before the 5 s are over, and the check for at least 3 near the end
        // leaves room for a slow machine.
        for (int i = 0; i < 150 && ! connection.isStopping(); ++i)
            juce::Thread::sleep (10);

        const auto target = connection.getRequest().target;
        const auto hop = target.startsWith ("/hop") ? target.substring (4).getIntValue() : 0;

        // Status 307 tells the client to repeat the request with the same method, so the report
        // stays a POST on its way through the hops.
        if (hop < 5)
            LocalHttpServer::reply (307, {}, "Location: /hop" + juce::String (hop + 1) + "\r\n") (connection);
        else
            LocalHttpServer::reply (200, {}) (connection);
    };

    struct Case
    {
        const char* what;
        juce::String baseAddress;
        LocalHttpServer::Response response;
    };
    std::vector<Case> cases = {
        { "every hop answers late", server.getBaseAddress(), lateRedirects },
    };
#if JUCE_LINUX
    // The address names a host whose lookup is held, not this server, so the answer given here
    // merely fills the field. It shows that the time limit covers the lookup as well as the
    // connection.
    cases.push_back ({ "the name lookup never answers", "http://" + juce::String (BlockingNameLookup::heldName) + ":9", LocalHttpServer::neverAnswer() });
#endif

    // Made once, before the clock starts, so that building a processor is not counted as time
    // spent on a report.
    MORVELTAAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.respondWith (c.response);
        // Replaces the fixture's address for this pass of the loop. The hold below is declared
        // later and so is released first at the end of the pass, which lets a held lookup return
        // and its job finish, as the wait at the end of the test requires.
        const ScopedServiceAddress serviceAddress (c.baseAddress);
        const BlockingNameLookup::ScopedHold hold;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        processor.sendAnnouncementEvent ("a1", "shown");
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // 5 s and a small margin for the last steps.
        EXPECT_LT (elapsed, 5000.0 + 1000.0);
    }

    // The hops up to the time limit were followed.
    EXPECT_GE (server.getRequests().size(), 3u);

    // The report's job ends once it is cancelled, or once its lookup returns.
    EXPECT_TRUE (AnnouncementFetches::waitForJobs (20000));
}
