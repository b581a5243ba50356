#pragma once
// Asynchronous HTTP requests. Send() returns at once; the answer's callback runs inside
// Deliver(), which the game calls on its own thread between frames, so nothing arrives in the
// middle of a step. Natively a worker thread does the requests (cpp-httplib); in the browser,
// fetch. A build with neither answers every request with an error: online is then simply off.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // "http://host:port/path?query"
    std::string body;
    std::string contentType = "application/json";
    int timeoutSeconds = 10;             // for connecting and for each read
    size_t maxAnswerBytes = 1u << 20;    // a longer answer is cut off and reported as an error
};

struct HttpAnswer {
    int status = 0;     // 0: no answer came (see error)
    std::string body;
    std::string error;  // why there is no answer: cannot connect, timed out, too large, ...
    std::string retryAfter;  // the Retry-After header, if any
    bool answered() const { return status != 0; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpAnswer&)>;

    HttpClient();
    // Requests still on their way are abandoned; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Whether this build can reach a server at all.
    static bool Available();

    void Send(HttpRequest request, Callback onAnswer);
    // Runs the callbacks of the answers that have come in; returns how many.
    int Deliver();
    // Requests sent whose callbacks have not run yet.
    size_t pending() const;

    // The URL split for a request: "http", "host:port", "/path?query"; false when it is not
    // an http(s) URL. Shared by the back ends.
    static bool SplitUrl(const std::string& url, std::string& scheme, std::string& hostPort, std::string& path);

    struct Backend;

private:
    std::unique_ptr<Backend> backend_;
};

}  // namespace platform
