// The HTTP client against a small server on the loopback: answers arrive only when the game
// asks for them between frames, and every way a request can fail says why.
#include "platform/net/HttpClient.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(HEXFALL_HAS_HTTPLIB)
#include <httplib.h>

namespace platform {
namespace {

// A real HTTP server on its own thread, with one route for each behaviour the tests need: an error
// status with a header and a body, an echo, a 300000-byte answer and one that takes 2.5 seconds.
// Routes are registered before the thread starts, and the constructor returns only once the server
// is running, so a test may send at once.
struct LoopbackServer {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    LoopbackServer() {
        http.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.status = 429;
            r.set_header("Retry-After", "7");
            r.set_content("{\"reason\":\"slow down\"}", "application/json");
        });
        http.Post("/echo", [](const httplib::Request& q, httplib::Response& r) { r.set_content(q.body, "text/plain"); });
        http.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(300000, 'x'), "text/plain"); });
        http.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            r.set_content("late", "text/plain");
        });
        // Binding here, before the thread starts, lets the system pick a free port and makes the
        // number known to Url() without waiting for the listener.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LoopbackServer() {
        // stop() makes the listening call return; without it join() would wait forever.
        http.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

HttpRequest Ask(const std::string& method, const std::string& url, const std::string& body = "") {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = body;
    return request;
}

// Delivers until every answer has come (or 10 s went by).
void DeliverAll(HttpClient& client) {
    // At most 1000 turns of 10 ms. The cap keeps a lost answer from hanging the run: the loop just
    // ends and the caller's own checks fail.
    for (int i = 0; i < 1000 && client.pending() > 0; ++i) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(HttpClient, AnswersComeOnlyWhenDelivered) {
    LoopbackServer server;
    HttpClient client;
    HttpAnswer got, echoed;
    // A plain int is enough, as the callbacks are expected to run inside Deliver(), on this
    // thread.
    int calls = 0;
    client.Send(Ask("GET", server.Url("/hello")), [&](const HttpAnswer& a) { got = a, ++calls; });
    HttpRequest post = Ask("POST", server.Url("/echo"), "{\"replay\":\"AAAA\"}");
    client.Send(post, [&](const HttpAnswer& a) { echoed = a, ++calls; });
    // However long the answers take, nothing runs until the game delivers them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(calls, 0);
    DeliverAll(client);
    EXPECT_EQ(calls, 2);
    // An error status is still an answer: its code, header and body reach the callback, unlike the
    // failures below, which give status 0.
    EXPECT_EQ(got.status, 429);
    EXPECT_EQ(got.retryAfter, "7");
    EXPECT_EQ(got.body, "{\"reason\":\"slow down\"}");
    EXPECT_EQ(echoed.status, 200);
    EXPECT_EQ(echoed.body, post.body);
}

TEST(HttpClient, EveryFailureSaysWhy) {
    LoopbackServer server;
    int closedPort = 0;
    {
        // This server gets a free port and gives it up when the block ends, so the number is one
        // that nobody should be listening on.
        LoopbackServer gone;
        closedPort = gone.port;
    }
    struct Case {
        const char* what;
        HttpRequest request;
        const char* said;  // a word of the error
    };
    HttpRequest big = Ask("GET", server.Url("/big"));
    // The route sends 300000 bytes, three times this cap.
    big.maxAnswerBytes = 100000;
    HttpRequest slow = Ask("GET", server.Url("/slow"));
    // The route sleeps 2.5 s, so a limit of 1 s runs out well before the answer.
    slow.timeoutSeconds = 1;
    const Case cases[] = {
        {"nobody listens", Ask("GET", "http://127.0.0.1:" + std::to_string(closedPort) + "/x"), "connect"},
        {"over the size cap", big, "larger"},
        {"no answer in time", slow, "in time"},
        {"not an address", Ask("GET", "ftp://example/x"), "not an http address"},
    };
    for (const Case& c : cases) {
        HttpClient client;
        HttpAnswer answer;
        // A failure reports status 0. Starting from -1 makes a callback that never ran fail the
        // check instead of looking like a failure that was reported.
        answer.status = -1;
        client.Send(c.request, [&](const HttpAnswer& a) { answer = a; });
        DeliverAll(client);
        EXPECT_EQ(answer.status, 0) << c.what;
        EXPECT_FALSE(answer.answered()) << c.what;
        EXPECT_NE(answer.error.find(c.said), std::string::npos) << c.what << ": " << answer.error;
    }
}

TEST(HttpClient, AClientGoneWithARequestOnItsWayCallsNothing) {
    LoopbackServer server;
    bool called = false;
    {
        HttpClient client;
        HttpRequest slow = Ask("GET", server.Url("/slow"));
        slow.timeoutSeconds = 1;
        // The client is destroyed at the end of this block without a call to Deliver(), so the
        // flag could only turn true if teardown or background work ran the callback. The flag and
        // the server are declared outside and outlive the client.
        client.Send(slow, [&](const HttpAnswer&) { called = true; });
    }
    EXPECT_FALSE(called);
}

TEST(HttpClient, SplitsOnlyHttpAddresses) {
    std::string scheme, host, path;
    ASSERT_TRUE(HttpClient::SplitUrl("http://127.0.0.1:8787/api/v1/runs?x=1", scheme, host, path));
    // The port stays with the host and the query stays with the path.
    EXPECT_EQ(scheme + "|" + host + "|" + path, "http|127.0.0.1:8787|/api/v1/runs?x=1");
    ASSERT_TRUE(HttpClient::SplitUrl("https://boards.example", scheme, host, path));
    EXPECT_EQ(scheme + "|" + host + "|" + path, "https|boards.example|/");
    // In order: no scheme, a scheme other than http, no host, a user name before the host, and a
    // space in the host.
    for (const char* bad : {"127.0.0.1:8787", "file:///etc/passwd", "http://", "http://user@host/", "http://a b/"})
        EXPECT_FALSE(HttpClient::SplitUrl(bad, scheme, host, path)) << bad;
}

}  // namespace
}  // namespace platform

#else

TEST(HttpClient, ABuildWithoutHttpAnswersEveryRequestWithAReason) {
    platform::HttpClient client;
    platform::HttpAnswer answer;
    platform::HttpRequest request;
    request.url = "http://127.0.0.1:1/";
    client.Send(request, [&](const platform::HttpAnswer& a) { answer = a; });
    // Even this refusal waits for Deliver(), which returns 1 for the one request sent, so callers
    // get it the same way as any answer.
    EXPECT_EQ(client.Deliver(), 1);
    EXPECT_FALSE(answer.answered());
    EXPECT_FALSE(answer.error.empty());
    EXPECT_FALSE(platform::HttpClient::Available());
}

#endif
