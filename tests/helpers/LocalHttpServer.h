#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** A small HTTP/1.1 server for tests, on 127.0.0.1 at a port the system picks or a given one.
    Every connection is served on a thread of its own: the server reads one request, records it
    as it arrived and runs the scripted response on the connection, then closes it. Stopped by
    stop() or the destructor, which also end responses that are still waiting or sending. */
class LocalHttpServer
{
public:
    struct Request
    {
        juce::String method;
        juce::String target; // path and query, byte for byte as on the wire
        juce::String body;
        int clientPort = 0; // the client's end of the connection on 127.0.0.1
    };

    /** One connection, as a scripted response sees it once the request has been read. */
    class Connection
    {
    public:
        Connection (juce::StreamingSocket& socket, const std::atomic<bool>& stopping, const Request& request);

        /** The request being answered. */
        const Request& getRequest() const { return request; }

        /** False once the client has gone. */
        bool send (const juce::String& text);
        bool send (const void* data, int numBytes);

        /** Sends nothing and returns when the server stops or the client closes. */
        void holdUntilClosed();

        bool isStopping() const { return stopping.load(); }

        /** Ends the connection with a TCP reset rather than an orderly close. */
        void reset();

    private:
        juce::StreamingSocket& socket;
        const std::atomic<bool>& stopping;
        const Request& request;
    };

    using Response = std::function<void (Connection&)>;

    /** Listens on listenPort, or on a port the system picks when it is 0. */
    explicit LocalHttpServer (int listenPort = 0);
    ~LocalHttpServer();

    /** False when no listening socket could be made (also when listenPort is taken); the tests
        check it first. */
    bool isListening() const { return port > 0; }
    int getPort() const { return port; }

    /** "http://127.0.0.1:<port>", with no trailing slash. */
    juce::String getBaseAddress() const;

    /** The response to every request from now on; the default answers 404 with an empty body. */
    void respondWith (Response response);

    std::vector<Request> getRequests() const;

    /** Connections accepted so far, with or without a complete request. */
    int getNumConnections() const { return connections.load(); }

    /** Waits until at least count requests have arrived or timeoutMs has passed; true if they have. */
    bool waitForRequests (size_t count, int timeoutMs) const;

    /** Stops listening, ends every connection and joins every thread. */
    void stop();

    //==============================================================================
    /** A complete answer with a Content-Length; extraHeaders are whole lines, each ending in "\r\n". */
    static Response reply (int status, const juce::String& body, const juce::String& extraHeaders = {});

    /** Takes the request and never answers. */
    static Response neverAnswer();

    /** A 200 answer without a length whose body never ends. */
    static Response endlessBody();

    /** Announces announcedLength bytes, sends partialBody, then resets the connection. */
    static Response resetAfter (const juce::String& partialBody, int announcedLength);

private:
    void acceptConnections();
    void serve (std::unique_ptr<juce::StreamingSocket> socket);
    bool readRequest (juce::StreamingSocket& socket, Request& request);

    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> connections { 0 };

    mutable std::mutex mutex;
    mutable std::condition_variable requestArrived;
    std::vector<Request> requests;
    Response response;
    std::vector<std::thread> connectionThreads;
    std::thread acceptThread;

    JUCE_DECLARE_NON_COPYABLE (LocalHttpServer)
};
