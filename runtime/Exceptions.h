#pragma once

#include <exception>
#include <string>

// Failures are exceptions, each carrying the message a user is shown.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A stored design that cannot be loaded: one of its properties names a colour,
// a handler or the like that is not there.
class EReadError : public Exception {
public:
    EReadError(const std::string& object, const std::string& property, const std::string& reason)
        : Exception("Error reading " + object + "." + property + ": " + reason)
    {
    }
};

// Arithmetic that left the numbers: the three failures the calculator reports.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};
