// Exceptions of the archive machinery: CArchiveException for a stream that breaks the archive
// format (or an archive used in the wrong direction), CFileException for the operating system
// refusing a file operation. Both carry a message fit to show to the user.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CArchiveException : public CException {
public:
    enum Cause : int {
        genericException = 1,  // the archive was used after Close
        readOnly,              // a write to an archive that loads
        endOfFile,             // the stream ends before the data it announces
        writeOnly,             // a read from an archive that stores
        badIndex,              // a reference to an index not (or not yet) defined, or too many
        badClass,              // unknown class, a class that cannot be stored, or a wrong class
        badSchema,             // a schema other than the registered one
        badLength,             // a malformed length prefix, or a string too long to store
        tooDeep,               // objects nested deeper than the archive loads
        badOwnership,          // an object given two owners, or none (see CArchive::ClaimObject)
    };

    CArchiveException(int cause, const std::string& message)
        : CException(message), m_cause(cause) {}

    int m_cause;
};

class CFileException : public CException {
public:
    CFileException(int osError, std::string fileName, const std::string& message)
        : CException(message), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    int m_lOsError;  // errno
    std::string m_strFileName;
};
