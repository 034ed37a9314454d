#pragma once

// Runs sequences of user actions on a fresh editor each: drawn at random
// from a seed, or replayed from their text; and shrinks a failing sequence
// to a shorter one that still shows the same kind of violation.

#include "UserAction.h"
#include "Violation.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

struct SequenceOutcome
{
    // The actions as performed, each with the answers it was given.
    UserSequence performed;
    std::optional<Violation> violation;
    // Index in `performed` of the action after which it was found.
    std::size_t failingAction = 0;
    // A line of the sequence that is no action of the vocabulary.
    std::string malformed;

    bool failed() const { return violation.has_value() || !malformed.empty(); }
    std::string description() const;
};

class EditorDriver;

class SequenceRunner
{
public:
    explicit SequenceRunner(QString fixtureFolder);

    // Sequence `index` of `seed`: a start (New or Open of a fixture), then
    // `minLength` to `maxLength` random actions, stopped at the first
    // violation.
    SequenceOutcome random(std::uint64_t seed, std::uint64_t index, std::size_t minLength = 10,
                           std::size_t maxLength = 60);
    // Replays the actions with the answers they carry (further questions
    // are cancelled), stopped at the first violation.
    SequenceOutcome replay(const UserSequence &sequence);

    // The shortest sequence found, by dropping actions, that still ends in a
    // violation of the same kind; `failing` is the failed outcome.
    // `budget`: at most that many replays.
    UserSequence shrink(const SequenceOutcome &failing, int budget = 1500);

    // How often the random sequences met each message and question, and
    // how many saves they made: a measure of the paths they reached.
    const std::map<std::string, std::size_t> &events() const { return m_events; }

private:
    using NextAction = std::function<std::optional<UserAction>(std::size_t step)>;
    // Runs on a fresh editor the actions that `start` gives, once the
    // editor is there.
    using Start = std::function<NextAction(EditorDriver &)>;
    SequenceOutcome run(std::mt19937_64 *random, const std::string &origin, const Start &start);
    void countEvents(const SequenceOutcome &outcome, const std::vector<FakeUserInteraction::Message> &messages,
                     std::size_t saves);

    QString m_fixtures;
    std::map<std::string, std::size_t> m_events;
};

// While a sequence runs, a crash (an abort by a sanitizer, an assertion or
// qFatal) prints the actions performed so far to standard error.
void installCrashReport();
