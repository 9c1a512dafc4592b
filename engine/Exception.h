// The exception type the engine's own code throws: a counted object carrying
// one message text. Fatal errors, XML errors and stream errors all use it.
#pragma once

#include "engine/Object.h"

#include <exception>
#include <string>

namespace engine {

class Exception : public Object, public std::exception {
public:
    Exception() = default;
    explicit Exception(const std::string& message) : message_(message) {}
    explicit Exception(const char* message) : message_(message ? message : "") {}
    Exception(const Exception& other) : Object(other), std::exception(other), message_(other.message_) {}
    Exception& operator=(const Exception& other)
    {
        message_ = other.message_;
        return *this;
    }
    ~Exception() override = default;

    const char* what() const noexcept override { return message_.c_str(); }

    const std::string& getMessage() const { return message_; }
    void setMessage(const std::string& message) { message_ = message; }
    // Adds text to the end of the message (error context on its way out).
    void appendMessage(const std::string& text) { message_ += text; }

private:
    std::string message_;
};

} // namespace engine
