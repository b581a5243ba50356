#pragma once
// A database that cannot be reached or answers with an error. Its message is for the log only:
// answers to clients never carry it.
#include <stdexcept>
#include <string>

namespace server {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server
