#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

// Every failure of a file operation carries the message the user sees, word for word.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The message with whatever more a command line can say: the file and the system's
    // reason where the message itself names neither.
    virtual std::string Detail() const { return what(); }
};

// "Cannot open file "<full path>". <system reason>"
class FileOpenError : public FileError {
public:
    FileOpenError(const std::string& fullPath, const std::string& systemReason);
};

// "Cannot create file "<full path>". <system reason>"
class FileCreateError : public FileError {
public:
    FileCreateError(const std::string& fullPath, const std::string& systemReason);
};

// "Cannot open folder "<full path>". <system reason>"
class FolderOpenError : public FileError {
public:
    FolderOpenError(const std::string& fullPath, const std::string& systemReason);
};

// "Cannot create folder "<full path>". <reason>"
class FolderCreateError : public FileError {
public:
    FolderCreateError(const std::string& fullPath, const std::string& reason);
};

// A write that could not put every byte on disk (a full disk, say). Its message is the bare
// "Stream write error"; the detail names the file and the system's reason:
// "<full path>: Stream write error (<system reason>)".
class StreamWriteError : public FileError {
public:
    StreamWriteError(const std::string& fullPath, const std::string& systemReason);
    std::string Detail() const override;

private:
    std::string fullPath_;
    std::string systemReason_;
};

// The reason given when a path names something other than a regular file (a pipe, a device
// or a socket), which is never read: reading one could wait or run forever.
inline constexpr const char* kNotARegularFile = "Not a regular file";

// The system's text for a failure without its trailing blanks, control bytes and periods,
// so that it reads as the end of a sentence that the caller completes.
std::string StripSystemText(std::string text);

} // namespace morvane
