/*
 * Builds each error's text in its constructor, passing the system's reason through StripSystemText
 * before it is joined to the path or kept for Detail.
 */
#include "platform/file_errors.h"

namespace morvane {

std::string StripSystemText(std::string text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        // Bytes up to 32 are the control bytes and the space. Without the cast, a byte of 128 or
        // more could be negative and be cut off the end of a UTF-8 name. "Denied.\r\n" becomes
        // "Denied"; text of nothing but such bytes becomes empty.
        if (last > 32 && last != '.') {
            break;
        }
        text.pop_back();
    }
    return text;
}

FileOpenError::FileOpenError(const std::string& fullPath, const std::string& systemReason)
    : FileError("Cannot open file \"" + fullPath + "\". " + StripSystemText(systemReason)) {}

FileCreateError::FileCreateError(const std::string& fullPath, const std::string& systemReason)
    : FileError("Cannot create file \"" + fullPath + "\". " + StripSystemText(systemReason)) {}

FolderOpenError::FolderOpenError(const std::string& fullPath, const std::string& systemReason)
    : FileError("Cannot open folder \"" + fullPath + "\". " + StripSystemText(systemReason)) {}

FolderCreateError::FolderCreateError(const std::string& fullPath, const std::string& reason)
    : FileError("Cannot create folder \"" + fullPath + "\". " + StripSystemText(reason)) {}

// The path and reason are copied, since Detail may be called long after the caller's strings are
// gone.
StreamWriteError::StreamWriteError(const std::string& fullPath, const std::string& systemReason)
    : FileError("Stream write error"), fullPath_(fullPath),
      systemReason_(StripSystemText(systemReason)) {}

std::string StreamWriteError::Detail() const {
    return fullPath_ + ": " + what() + " (" + systemReason_ + ")";
}

} // namespace morvane
