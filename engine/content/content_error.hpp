#pragma once
// The one error a bad content file gives: it names the file and the line, "scenes/Main.yaml:12: message".

#include <stdexcept>
#include <string>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(std::move(file)), line_(line) {}

    const std::string& File() const { return file_; }
    /// Counted from 1.
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

/// What a component's content tools find wrong with what the file gave it; the loader turns it into a
/// `ContentError` at the component's entry.
class ContentProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
