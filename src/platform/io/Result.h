#pragma once
// A value or an error message, for file and format work where failure is ordinary
// (missing file, damaged bytes, full disk) and must never escape as an exception.
#include <optional>
#include <string>
#include <utility>

namespace platform {

struct IoError {
    std::string message;
    bool notFound = false;  // the file is simply not there, as opposed to unreadable
};

template <class T>
class Result {
public:
    static Result Ok(T value) {
        Result r;
        r.value_ = std::move(value);
        return r;
    }
    static Result Fail(std::string message, bool notFound = false) {
        Result r;
        r.error_ = IoError{std::move(message), notFound};
        return r;
    }
    static Result Fail(IoError error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    // Empty when ok().
    const std::string& error() const { return error_.message; }
    bool notFound() const { return error_.notFound; }
    const IoError& ioError() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    IoError error_;
};

// Result of an operation that yields nothing but success or an error.
class Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) {
        Status s;
        s.ok_ = false;
        s.error_ = std::move(message);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    Status() = default;
    bool ok_ = true;
    std::string error_;
};

}  // namespace platform
