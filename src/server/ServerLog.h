#pragma once
// One line per event on stderr, with the UTC time: what operators read. Never sent to clients.
#include <string>

namespace server {

class ServerLog {
public:
    static void Info(const std::string& line);
    static void Error(const std::string& line);
    static void SetQuiet(bool quiet);
};

}  // namespace server
