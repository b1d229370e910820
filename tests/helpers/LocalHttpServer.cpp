/*
 * Runs a small HTTP server on the loopback address for tests. One thread accepts connections and
 * starts a thread for each, which reads a single request, records it, and runs the current
 * Response on the connection before closing it. The mutex guards the recorded requests, the
 * current response and the list of connection threads. Blocking waits are cut into short polls
 * that check the stopping flag, which is how stop() can join every thread even while a response is
 * still running.
 */
#include "helpers/LocalHttpServer.h"

#include <chrono>
#include <string>

#if JUCE_WINDOWS
    #include <winsock2.h>
    #include <ws2tcpip.h>
#else
    #include <arpa/inet.h>
    #include <csignal>
    #include <netinet/in.h>
    #include <sys/socket.h>
#endif

namespace
{
#if JUCE_WINDOWS
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif

// Longest single wait on a socket, and so roughly how long a waiting thread takes to notice
// stopping.
constexpr int pollMs = 20;

juce::String statusLine (int status)
{
    const char* reason = status == 200   ? "OK"
                         : status == 302 ? "Found"
                         : status == 404 ? "Not Found"
                         : status == 500 ? "Internal Server Error"
                                         : "Status";
    return "HTTP/1.1 " + juce::String (status) + " " + reason + "\r\n";
}
} // namespace

//==============================================================================
LocalHttpServer::Connection::Connection (juce::StreamingSocket& s, const std::atomic<bool>& stop, const Request& r)
    : socket (s), stopping (stop), request (r)
{
}

bool LocalHttpServer::Connection::send (const juce::String& text)
{
    // The length is in UTF-8 bytes, not characters, because that is what goes over the wire.
    return send (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

bool LocalHttpServer::Connection::send (const void* data, int numBytes)
{
    // A socket write may take only part of a large buffer.
    auto* next = static_cast<const char*> (data);

    while (numBytes > 0)
    {
        if (stopping.load())
            return false;

        // Zero means the wait timed out, which is no error: the loop goes round to check stopping
        // and tries again. A negative result ends the send.
        const auto ready = socket.waitUntilReady (false, pollMs);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        const auto sent = socket.write (next, numBytes);

        if (sent <= 0)
            return false;

        next += sent;
        numBytes -= sent;
    }

    return true;
}

// Keeps the connection open without answering. Incoming bytes are read and dropped; a socket that
// is ready but yields no bytes has been closed by the client, which ends the wait.
void LocalHttpServer::Connection::holdUntilClosed()
{
    char scratch[256];

    while (! stopping.load() && socket.isConnected())
    {
        const auto ready = socket.waitUntilReady (true, pollMs);

        if (ready < 0 || (ready > 0 && socket.read (scratch, (int) sizeof (scratch), false) <= 0))
            return;
    }
}

void LocalHttpServer::Connection::reset()
{
    // A zero linger time makes the close send a reset instead of the usual ending.
    linger option {};
    option.l_onoff = 1;
    option.l_linger = 0;
    // This must come before close(), since the linger setting takes effect at the close.
    setsockopt ((NativeSocket) socket.getRawSocketHandle(),
                SOL_SOCKET,
                SO_LINGER,
                reinterpret_cast<const char*> (&option),
                sizeof (option));
    socket.close();
}

//==============================================================================
LocalHttpServer::LocalHttpServer (int listenPort)
{
#if ! JUCE_WINDOWS
    // Writing to a connection the client has closed must fail, not end the test program.
    std::signal (SIGPIPE, SIG_IGN);
#endif

    // Set before the accept thread starts, so that even the first connection finds a response to
    // run.
    response = reply (404, {});

    // With port 0 the system picks a free port, so the actual one is read back from the listener.
    if (listener.createListener (listenPort, "127.0.0.1"))
        port = listener.getBoundPort();

    if (port > 0)
        acceptThread = std::thread ([this]
                                    { acceptConnections(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

juce::String LocalHttpServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

// Affects requests recorded from now on; a connection already being answered keeps the copy it
// took.
void LocalHttpServer::respondWith (Response newResponse)
{
    const std::lock_guard<std::mutex> lock (mutex);
    response = std::move (newResponse);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return requests;
}

bool LocalHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (mutex);
    // The wait releases the mutex, so serve() can add requests meanwhile. It returns at once if
    // enough have already arrived, and false if the time runs out first.
    return requestArrived.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&]
                                    { return requests.size() >= count; });
}

// The accept thread is joined first, so no connection thread can be added after the list is taken.
// A second call finds nothing left to join, so the destructor can follow an explicit stop().
void LocalHttpServer::stop()
{
    stopping = true;

    if (acceptThread.joinable())
        acceptThread.join();

    std::vector<std::thread> threads;

    {
        // The threads are moved out under the lock but joined without it: serve() needs the same
        // mutex, and joining while holding it could deadlock.
        const std::lock_guard<std::mutex> lock (mutex);
        threads.swap (connectionThreads);
    }

    for (auto& t : threads)
        t.join();
}

void LocalHttpServer::acceptConnections()
{
    while (! stopping.load())
    {
        // The timed wait keeps the blocking accept below from being entered with no client there,
        // which would hide the stopping flag.
        if (listener.waitUntilReady (true, pollMs) <= 0)
            continue;

        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

        if (socket == nullptr)
            continue;

        ++connections;
        const std::lock_guard<std::mutex> lock (mutex);
        connectionThreads.emplace_back ([this, s = std::move (socket)]() mutable
                                        { serve (std::move (s)); });
    }

    listener.close();
}

void LocalHttpServer::serve (std::unique_ptr<juce::StreamingSocket> socket)
{
    Request request;

    if (! readRequest (*socket, request))
        return;

    sockaddr_in client {};
    auto clientLength = (socklen_t) sizeof (client);
    // The port arrives in network byte order and needs converting. If the lookup fails, the
    // request is still served and its port stays at the default.
    if (getpeername ((NativeSocket) socket->getRawSocketHandle(), reinterpret_cast<sockaddr*> (&client), &clientLength) == 0 && client.sin_family == AF_INET)
        request.clientPort = (int) ntohs (client.sin_port);

    Response current;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The request is recorded before it is answered, so a client that has its reply can rely
        // on getRequests() including it. The response is copied here and run after the lock is
        // released, so a slow one does not hold up other connections.
        requests.push_back (request);
        current = response;
    }

    requestArrived.notify_all();

    Connection connection (*socket, stopping, request);
    current (connection);
    socket->close();
}

bool LocalHttpServer::readRequest (juce::StreamingSocket& socket, Request& request)
{
    // Collects the bytes of all reads, since the headers, the blank line and the body may be split
    // anywhere between them.
    std::string received;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    char buffer[4096];

    for (;;)
    {
        // The headers are parsed once, when the blank line first appears. Without a Content-Length
        // the body length stays 0 and the request ends there.
        if (headerEnd == std::string::npos)
        {
            headerEnd = received.find ("\r\n\r\n");

            if (headerEnd != std::string::npos)
            {
                const auto head = juce::String::fromUTF8 (received.data(), (int) headerEnd);

                for (const auto& line : juce::StringArray::fromLines (head))
                    if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase ("Content-Length"))
                        bodyLength = (size_t) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

                const auto requestLine = head.upToFirstOccurrenceOf ("\r\n", false, false);
                request.method = requestLine.upToFirstOccurrenceOf (" ", false, false);
                // The target lies between the first and last space: "GET /list?a=1 HTTP/1.1" gives
                // the method "GET" and the target "/list?a=1".
                request.target = requestLine.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false);
            }
        }

        // The 4 is the blank line's own length: with headerEnd at 40 and a body of 5 bytes, the
        // request is complete at 49 bytes.
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + bodyLength)
        {
            request.body = juce::String::fromUTF8 (received.data() + headerEnd + 4, (int) bodyLength);
            return true;
        }

        if (stopping.load())
            return false;

        const auto ready = socket.waitUntilReady (true, pollMs);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        const auto got = socket.read (buffer, (int) sizeof (buffer), false);

        if (got <= 0)
            return false;

        received.append (buffer, (size_t) got);
    }
}

//==============================================================================
LocalHttpServer::Response LocalHttpServer::reply (int status, const juce::String& body, const juce::String& extraHeaders)
{
    // Captured by value, because the response runs after this call has returned. Each extra header
    // must bring its own line ending, as the blank line that ends the headers follows directly.
    return [status, body, extraHeaders] (Connection& c)
    {
        c.send (statusLine (status)
                + "Content-Type: application/json\r\n"
                + "Content-Length: " + juce::String ((int) body.getNumBytesAsUTF8()) + "\r\n"
                + "Connection: close\r\n"
                + extraHeaders
                + "\r\n"
                + body);
    };
}

LocalHttpServer::Response LocalHttpServer::neverAnswer()
{
    return [] (Connection& c)
    { c.holdUntilClosed(); };
}

LocalHttpServer::Response LocalHttpServer::endlessBody()
{
    return [] (Connection& c)
    {
        // No Content-Length is sent and the JSON string is never closed, so the client cannot tell
        // from the data where the body ends.
        if (! c.send (statusLine (200) + "Content-Type: application/json\r\nConnection: close\r\n\r\n{\"announcements\":[],\"pad\":\""))
            return;

        const std::string padding (65536, 'x');

        // Ends when the server stops or a send fails, for instance because the client gave up.
        while (! c.isStopping() && c.send (padding.data(), (int) padding.size()))
        {
        }
    };
}

LocalHttpServer::Response LocalHttpServer::resetAfter (const juce::String& partialBody, int announcedLength)
{
    // An announced length greater than the partial body leaves the client still waiting for data
    // when the reset arrives.
    return [partialBody, announcedLength] (Connection& c)
    {
        c.send (statusLine (200)
                + "Content-Type: application/json\r\n"
                + "Content-Length: " + juce::String (announcedLength) + "\r\n"
                + "\r\n"
                + partialBody);
        // Let the partial body reach the client before the reset overtakes it.
        juce::Thread::sleep (100);
        c.reset();
    };
}
