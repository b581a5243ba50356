#pragma once
// A value or an error message, for file and format work where failure is ordinary
// (missing file, damaged bytes, full disk) and must never escape as an exception.
#include <optional>
#include <string>
#include <utility>

namespace platform {

// Why a file could not be had: the callers treat each differently (a missing save is a
// fresh start, an unreadable one must be left alone, a damaged one may be set aside).
enum class IoFault {
    None,
    NotFound,    // simply not there
    Unreadable,  // there, but opening or reading it failed (permissions, I/O error, ...)
    NotAFile,    // a folder, FIFO, device or socket stands at the path
    TooLarge,    // a regular file far larger than expected
    Damaged,     // read in full, but its content is not what it should be
    Busy,        // locked by another process
};

struct IoError {
    std::string message;
    IoFault fault = IoFault::None;
};

template <class T>
class Result {
public:
    static Result Ok(T value) {
        Result r;
        r.value_ = std::move(value);
        return r;
    }
    static Result Fail(std::string message, IoFault fault = IoFault::Damaged) {
        Result r;
        r.error_ = IoError{std::move(message), fault};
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
    bool notFound() const { return error_.fault == IoFault::NotFound; }
    IoFault fault() const { return error_.fault; }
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
