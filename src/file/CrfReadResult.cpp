/*
 * Picks the user-facing text for a reading's outcome; a value outside the enumeration gives an
 * empty string.
 */
#include "CrfReadResult.h"

std::string CrfReadResult::message() const
{
    switch (outcome) {
    case Outcome::Complete:
        return {};
    case Outcome::Broken:
        return CrfMessages::Broken;
    case Outcome::DataError:
        return CrfMessages::DataError;
    }
    return {};
}
