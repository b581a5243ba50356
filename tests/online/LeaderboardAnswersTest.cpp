// What the client makes of each answer to a submission, from a stand-in server on the loopback:
// a refusal is final and dropped with its reason, "already submitted" counts as sent, and no
// answer, a server error or a request to slow down keep the run queued for a later try.
#include "online/Leaderboard.h"
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "support/TempDir.h"

#if defined(HEXFALL_HAS_HTTPLIB)
#include <httplib.h>

namespace hexfall {
namespace {

const std::string kRun(64, 'b');

struct Case {
    const char* what;
    int status;
    std::string body;
    const char* state;  // what the player is shown after the answer
    size_t queued;      // runs still waiting
};

TEST(LeaderboardAnswers, EachAnswerToASubmissionLeavesTheRunWhereItBelongs) {
    const Case cases[] = {
        {"verified", 201, R"({"run":")" + kRun + R"(","status":"verified","mode":"timed","player":"p","name":"Ada"})", "Verified", 0},
        {"waiting for its check", 202, R"({"run":")" + kRun + R"(","status":"pending"})", "Sent", 0},
        {"already submitted", 409, R"({"run":")" + kRun + R"(","status":"verified","mode":"waves","error":"duplicate"})", "Verified", 0},
        {"not verified", 422, R"({"run":")" + kRun + R"(","status":"rejected","reason":"the run ends otherwise"})",
         "Refused: the run ends otherwise", 0},
        {"a bad request", 400, R"({"error":"bad_name","reason":"the name is reserved"})", "Refused: the name is reserved", 0},
        {"a wrong token", 401, R"({"error":"unauthorized","reason":"unknown player or wrong token"})",
         "Refused: unknown player or wrong token", 0},
        {"too large, no body", 413, "", "Refused: the server answered 413", 0},
        {"rate limited", 429, R"({"reason":"too many requests"})", "Queued", 1},
        {"the store is down", 503, R"({"reason":"try again later"})", "Queued", 1},
        {"a garbled success", 201, "<html>", "Queued", 1},
    };
    for (const Case& c : cases) {
        httplib::Server http;
        int posts = 0;
        http.Post("/api/v1/runs", [&](const httplib::Request&, httplib::Response& r) {
            ++posts;
            r.status = c.status;
            if (c.status == 429) r.set_header("Retry-After", "30");
            r.set_content(c.body, "application/json");
        });
        // The verified run's rank is asked of its board; none is known here.
        http.Get(R"(/api/v1/boards/.*)", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"top":[],"you":null})", "application/json");
        });
        const int port = http.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

        testing_support::TempDir dir;
        double now = 100;
        {
            Leaderboard board("http://127.0.0.1:" + std::to_string(port),
                              {dir.path() + "/queue", dir.path() + "/player.txt", dir.path() + "/runs.txt"});
            board.clock = [&now] { return now; };
            ASSERT_EQ(board.ChooseName("Ada"), "");
            const std::string key = board.Submit({1, 2, 3, 4}).value();
            for (int i = 0; i < 500 && (posts == 0 || board.busy()); ++i) {
                board.Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            board.Pump();
            EXPECT_EQ(board.StateText(key), c.state) << c.what;
            EXPECT_EQ(board.queued(), c.queued) << c.what;
            // A run kept queued is not sent again at once: it waits for the retry delay.
            for (int i = 0; i < 20; ++i) board.Pump(), std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(posts, 1) << c.what;
            if (c.queued) {
                now += Leaderboard::kLongestRetrySeconds;
                for (int i = 0; i < 500 && posts < 2; ++i) board.Pump(), std::this_thread::sleep_for(std::chrono::milliseconds(10));
                EXPECT_EQ(posts, 2) << c.what << ": the run should be tried again";
                while (board.busy()) board.Pump(), std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // What was shown survives a restart.
        Leaderboard again("http://127.0.0.1:1", {dir.path() + "/queue", dir.path() + "/player.txt", dir.path() + "/runs.txt"});
        EXPECT_EQ(again.StateText(SubmissionQueue::KeyOf({1, 2, 3, 4})), c.state) << c.what;
        http.stop();
        serving.join();
    }
}

}  // namespace
}  // namespace hexfall

#endif
