#pragma once

#include <cstddef>
#include <string>

// How a reading ended.
struct CrfReadResult
{
    enum class Outcome {
        Complete,   // the whole file was read
        Broken,     // "File is broken!"
        DataError,  // "File data has error! "
    };

    Outcome outcome = Outcome::Complete;
    std::size_t line = 0;  // 1-based line where the reading stopped; 0 when complete
    std::size_t codesRead = 0;

    bool complete() const { return outcome == Outcome::Complete; }
    // The message to show the user; empty when complete.
    std::string message() const;
};

// The user-facing texts of the reader and the file commands.
namespace CrfMessages {
inline constexpr const char *OpenFailed = "Open File False!";
inline constexpr const char *Broken = "File is broken!";
inline constexpr const char *DataError = "File data has error! ";
inline constexpr const char *SaveFailed = "Save File False!";
}
