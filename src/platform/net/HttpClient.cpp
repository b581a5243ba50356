/*
 * Sends HTTP requests in the background and holds each finished answer, with its callback, until
 * Deliver collects it. The build picks one of three Backend types, all offering Send, Take and
 * Pending, so the HttpClient methods at the end work the same over each. A request that fails
 * takes the same path as one that succeeds: its error text travels in the HttpAnswer to the
 * callback. Callbacks run only on the thread that calls Deliver.
 */
#include "platform/net/HttpClient.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#if defined(HEXFALL_HAS_HTTPLIB) && !defined(__EMSCRIPTEN__)
#include <httplib.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#include <cstring>
#endif

namespace platform {

bool HttpClient::SplitUrl(const std::string& url, std::string& scheme, std::string& hostPort, std::string& path) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    scheme = url.substr(0, colon);
    if (scheme != "http" && scheme != "https") return false;
    const auto slash = url.find('/', colon + 3);
    hostPort = url.substr(colon + 3, slash == std::string::npos ? std::string::npos : slash - colon - 3);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    if (hostPort.empty()) return false;
    for (char c : hostPort)
        if (c <= ' ' || c == '@' || c == '\\' || c == '?' || c == '#') return false;
    return true;
}

// Answers waiting for Deliver, shared by every back end.
struct Finished {
    HttpAnswer answer;
    HttpClient::Callback callback;
};

#if defined(HEXFALL_HAS_HTTPLIB) && !defined(__EMSCRIPTEN__)

// One worker thread takes the requests in order.
struct HttpClient::Backend {
    // Guards the two queues, inFlight and stopping, which the worker and the client's thread
    // share.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<HttpRequest, Callback>> waiting;
    std::vector<Finished> finished;
    size_t inFlight = 0;  // waiting + being sent + finished
    bool stopping = false;
    // Must stay the last member: members are built in order, and the thread starts using the mutex
    // and the queues as soon as it exists.
    std::thread worker;

    Backend() : worker([this] { Work(); }) {}
    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. The join waits for a request that is being sent, so
    // destruction can take as long as that request does.
    ~Backend() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }

    void Work() {
        for (;;) {
            std::pair<HttpRequest, Callback> next;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !waiting.empty(); });
                // Tested before the queue is touched, so requests still waiting at shutdown are
                // dropped unsent.
                if (stopping) return;
                next = std::move(waiting.front());
                waiting.pop_front();
            }
            // Runs without the lock; otherwise Send, Take and Pending would block the caller for
            // the whole exchange.
            HttpAnswer answer = Perform(next.first);
            std::lock_guard<std::mutex> lock(mutex);
            finished.push_back({std::move(answer), std::move(next.second)});
        }
    }

    static HttpAnswer Perform(const HttpRequest& request) {
        HttpAnswer answer;
        std::string scheme, hostPort, path;
        if (!SplitUrl(request.url, scheme, hostPort, path)) {
            answer.error = "not an http address: " + request.url;
            return answer;
        }
        httplib::Client client(scheme + "://" + hostPort);
        client.set_connection_timeout(request.timeoutSeconds, 0);
        client.set_read_timeout(request.timeoutSeconds, 0);
        client.set_write_timeout(request.timeoutSeconds, 0);
        client.set_keep_alive(false);
        httplib::Request sent;
        sent.method = request.method;
        sent.path = path;
        // A POST gets a content type even when its body is empty; other methods get one only with
        // a body.
        if (!request.body.empty() || request.method == "POST") {
            sent.body = request.body;
            sent.set_header("Content-Type", request.contentType);
        }
        bool tooLarge = false;
        std::string body;
        // Collects the body piece by piece, so an oversized answer is stopped before it is all in
        // memory. With a limit of 1000 and 900 bytes held, a piece of 100 is taken and one of 101
        // ends the transfer.
        sent.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            if (body.size() + length > request.maxAnswerBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        const bool ok = client.send(sent, response, error);
        // Comes before the test of ok, because a receiver that returns false makes send fail too,
        // and the cause would then be reported as a plain transfer error.
        if (tooLarge) {
            answer.error = "the answer is larger than " + std::to_string(request.maxAnswerBytes / 1024) + " KB";
            return answer;
        }
        if (!ok) {
            answer.error = error == httplib::Error::Connection ? "cannot connect to " + hostPort
                           : error == httplib::Error::Read    ? "no answer in time from " + hostPort
                                                              : httplib::to_string(error) + " (" + hostPort + ")";
            return answer;
        }
        answer.status = response.status;
        answer.body = std::move(body);
        answer.retryAfter = response.get_header_value("Retry-After");
        return answer;
    }

    void Send(HttpRequest request, Callback callback) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.emplace_back(std::move(request), std::move(callback));
            ++inFlight;
        }
        wake.notify_one();
    }

    // Swapping empties the shared list in one short step, so the callbacks can run later without
    // the lock. The answers taken leave the pending count here, before their callbacks run.
    std::vector<Finished> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Finished> taken;
        taken.swap(finished);
        inFlight -= taken.size();
        return taken;
    }

    size_t Pending() {
        std::lock_guard<std::mutex> lock(mutex);
        return inFlight;
    }
};

bool HttpClient::Available() { return true; }

#elif defined(__EMSCRIPTEN__)

// The browser's fetch: its callbacks come on the page's thread between frames; they are kept
// for Deliver all the same, so both back ends answer at the same point of the frame.
struct HttpClient::Backend {
    // One request on its way. It lives on the heap until Done deletes it, because the fetch is
    // given pointers into its strings and its header list.
    struct Call {
        Backend* owner;
        HttpRequest request;
        Callback callback;
        std::vector<const char*> headers;
    };
    std::vector<Finished> finished;
    std::vector<Call*> calls;  // on their way; abandoned (never delivered) when the client goes

    // The calls are not deleted, as the browser may still report on them; with no owner, Done
    // drops the answer and frees the call.
    ~Backend() {
        for (Call* call : calls) call->owner = nullptr;
    }

    // Serves success and failure alike. Status 0 means that no HTTP answer came; an error status
    // such as 404 is an answer and is passed on with its body.
    static void Done(emscripten_fetch_t* fetch) {
        Call* call = static_cast<Call*>(fetch->userData);
        HttpAnswer answer;
        if (fetch->status == 0) {
            answer.error = "cannot reach the server";
        } else if (fetch->numBytes > call->request.maxAnswerBytes) {
            answer.error = "the answer is larger than " + std::to_string(call->request.maxAnswerBytes / 1024) + " KB";
        } else {
            answer.status = fetch->status;
            answer.body.assign(fetch->data, size_t(fetch->numBytes));
        }
        // Only after the body has been copied, since closing frees the fetch and its data.
        emscripten_fetch_close(fetch);
        if (Backend* owner = call->owner) {
            owner->finished.push_back({std::move(answer), std::move(call->callback)});
            for (auto it = owner->calls.begin(); it != owner->calls.end(); ++it)
                if (*it == call) {
                    owner->calls.erase(it);
                    break;
                }
        }
        delete call;
    }

    void Send(HttpRequest request, Callback callback) {
        std::string scheme, hostPort, path;
        if (!SplitUrl(request.url, scheme, hostPort, path)) {
            HttpAnswer answer;
            answer.error = "not an http address: " + request.url;
            finished.push_back({std::move(answer), std::move(callback)});
            return;
        }
        Call* call = new Call{this, std::move(request), std::move(callback), {}};
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, call->request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = unsigned(call->request.timeoutSeconds) * 1000u;
        attr.onsuccess = Done;
        attr.onerror = Done;
        attr.userData = call;
        if (call->request.method == "POST") {
            // Names and values alternate, and the null pointer marks the end of the list.
            call->headers = {"Content-Type", call->request.contentType.c_str(), nullptr};
            attr.requestHeaders = call->headers.data();
            attr.requestData = call->request.body.data();
            attr.requestDataSize = call->request.body.size();
        }
        // Listed before the fetch starts, so that Done finds it and the destructor can cut it
        // loose.
        calls.push_back(call);
        emscripten_fetch(&attr, call->request.url.c_str());
    }

    std::vector<Finished> Take() {
        std::vector<Finished> taken;
        taken.swap(finished);
        return taken;
    }
    size_t Pending() { return calls.size() + finished.size(); }
};

bool HttpClient::Available() { return true; }

#else

// No HTTP in this build: every request fails, at the same point as a real answer would come.
struct HttpClient::Backend {
    std::vector<Finished> finished;
    void Send(HttpRequest, Callback callback) {
        HttpAnswer answer;
        answer.error = "this build cannot go online";
        finished.push_back({std::move(answer), std::move(callback)});
    }
    std::vector<Finished> Take() {
        std::vector<Finished> taken;
        taken.swap(finished);
        return taken;
    }
    size_t Pending() { return finished.size(); }
};

bool HttpClient::Available() { return false; }

#endif

HttpClient::HttpClient() : backend_(std::make_unique<Backend>()) {}
// Defined here, where Backend is a complete type; unique_ptr needs that to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Callback onAnswer) { backend_->Send(std::move(request), std::move(onAnswer)); }

// The answers are taken out first, so a callback may call Send without disturbing this loop.
// Whatever finishes meanwhile waits for the next call. An answer with an empty callback is counted
// but not reported to anyone.
int HttpClient::Deliver() {
    std::vector<Finished> answers = backend_->Take();
    for (Finished& f : answers)
        if (f.callback) f.callback(f.answer);
    return int(answers.size());
}

size_t HttpClient::pending() const { return backend_->Pending(); }

}  // namespace platform
