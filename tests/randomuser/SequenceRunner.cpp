/*
 * Performs user actions one at a time on an editor made for the sequence, and stops at the first
 * violation or unknown action. random() and replay() differ in where the next action comes from;
 * both hand a start function to run(), which holds the loop. shrink() calls replay() on ever
 * shorter candidates. The log for crashes is shared by the whole process, so sequences must run
 * one after another.
 */
#include "SequenceRunner.h"

#include "ActionGenerator.h"
#include "EditorDriver.h"
#include "InvariantChecker.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// What a crash prints: kept in a plain buffer that a signal handler can write.
char crashLog[1 << 16];
// Also the means to take text back: run() sets it to an earlier value to drop the last entry. Zero
// means that no sequence is running, and the handler then prints no log.
std::size_t crashLogSize = 0;

void logForCrash(const std::string &text)
{
    // Text that does not fit is cut. With 65530 of the 65536 bytes used, a text of 20 bytes adds
    // its first 6, and later ones add nothing.
    const std::size_t room = sizeof crashLog - crashLogSize;
    const std::size_t size = std::min(room, text.size());
    std::memcpy(crashLog + crashLogSize, text.data(), size);
    crashLogSize += size;
}

// Runs inside a signal handler, where allocating or using streams could hang or crash again; hence
// plain write() calls on static buffers.
void printCrashLog(int signalNumber)
{
    if (crashLogSize > 0) {
        static const char header[] = "\nrandom user: crashed; the actions performed so far in this sequence:\n";
        (void)!write(STDERR_FILENO, header, sizeof header - 1);
        (void)!write(STDERR_FILENO, crashLog, crashLogSize);
        static const char footer[] =
            "(replay them with QUILLET_RANDOM_USER_REPLAY=<file>, see README, Reliability)\n";
        (void)!write(STDERR_FILENO, footer, sizeof footer - 1);
    }
    // With the default action restored, raising the signal again ends the process with the
    // original signal, so the caller still sees a crash.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}

std::string SequenceOutcome::description() const
{
    if (!malformed.empty())
        return "malformed action: " + malformed;
    if (!violation)
        return "no violation";
    // The index counts from 0 and the message from 1: failingAction 0 reads as "action 1".
    return "invariant " + std::to_string(violation->invariant) + " broken after action "
        + std::to_string(failingAction + 1) + " (" + performed[failingAction].toText() + "): " + violation->what;
}

SequenceRunner::SequenceRunner(QString fixtureFolder)
    : m_fixtures(std::move(fixtureFolder))
{
}

SequenceOutcome SequenceRunner::random(std::uint64_t seed, std::uint64_t index, std::size_t minLength,
                                       std::size_t maxLength)
{
    // A seed_seq keeps 32 bits of each value, so both numbers go in as two halves. Any sequence
    // can then be drawn by its index without running the ones before it.
    std::seed_seq seeds{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(index),
                        std::uint32_t(index >> 32)};
    std::mt19937_64 random(seeds);
    // Drawn from the same engine as the actions: adding or moving a draw changes what a given seed
    // produces.
    const std::size_t length = std::uniform_int_distribution<std::size_t>(minLength, maxLength)(random);
    const std::string origin = "# seed " + std::to_string(seed) + ", sequence " + std::to_string(index) + "\n";
    return run(&random, origin, [&random, length](EditorDriver &driver) -> NextAction {
        // Shared because two closures that outlive this lambda use it: the user's text source and
        // the returned step function.
        auto generator = std::make_shared<ActionGenerator>(driver, random);
        driver.user().randomText = [generator] { return generator->dialogText(); };
        return [generator, length](std::size_t step) -> std::optional<UserAction> {
            if (step == 0)
                return generator->first();
            // Step 0 is the start and steps 1 to length are random actions, so a length of 10
            // performs up to 11 actions.
            if (step > length)
                return std::nullopt;
            return generator->next();
        };
    });
}

SequenceOutcome SequenceRunner::replay(const UserSequence &sequence)
{
    return run(nullptr, "# a replay\n", [&sequence](EditorDriver &) -> NextAction {
        return [&sequence](std::size_t step) -> std::optional<UserAction> {
            if (step >= sequence.size())
                return std::nullopt;
            return sequence[step];
        };
    });
}

SequenceOutcome SequenceRunner::run(std::mt19937_64 *random, const std::string &origin, const Start &start)
{
    SequenceOutcome outcome;
    EditorDriver driver(m_fixtures);
    InvariantChecker checker(driver);
    RandomUserInteraction &user = driver.user();
    user.random = random;
    const NextAction next = start(driver);
    crashLogSize = 0;
    logForCrash(origin);
    for (std::size_t step = 0;; ++step) {
        const std::optional<UserAction> action = next(step);
        if (!action)
            break;
        // The answers must be in place before perform(), as the editor asks its questions while
        // the action runs.
        user.script.assign(action->replies.begin(), action->replies.end());
        user.given.clear();
        // Until it is done, the action stands in the log as it was drawn.
        const std::size_t logged = crashLogSize;
        logForCrash(action->toText() + "\n");
        checker.beginAction();
        std::string error;
        const bool known = driver.perform(*action, error);
        // Records the answers really given, not the scripted ones, so that the performed action
        // can be replayed.
        outcome.performed.push_back(UserAction{action->verb, action->args, user.given});
        // Goes back to where this action's entry began, so the performed form replaces the drawn
        // one.
        crashLogSize = logged;
        logForCrash(outcome.performed.back().toText() + "\n");
        if (!known) {
            outcome.malformed = action->toText() + ": " + error;
            break;
        }
        const std::vector<Violation> violations = checker.endAction();
        if (!violations.empty()) {
            outcome.violation = violations.front();
            outcome.failingAction = step;
            break;
        }
    }
    crashLogSize = 0;
    if (random)
        countEvents(outcome, user.messages, checker.savesFound());
    // The engine and the text source belong to this one sequence; the user object lets go of both
    // before the outcome is returned.
    user.random = nullptr;
    user.randomText = nullptr;
    return outcome;
}

void SequenceRunner::countEvents(const SequenceOutcome &outcome,
                                 const std::vector<FakeUserInteraction::Message> &messages, std::size_t saves)
{
    for (const FakeUserInteraction::Message &message : messages)
        ++m_events["\"" + message.text.toStdString() + "\""];
    for (const UserAction &action : outcome.performed) {
        for (const RandomUserInteraction::Reply &reply : action.replies) {
            std::string event = reply.kind;
            // Cancelling takes precedence: a cancelled "ask" counts as "ask cancel" whatever
            // values it carries.
            if (reply.cancel)
                event += " cancel";
            else if (reply.kind == "ask" && !reply.values.empty())
                event += " " + reply.values.front();
            ++m_events[event];
        }
    }
    m_events["saved files"] += saves;
}

UserSequence SequenceRunner::shrink(const SequenceOutcome &failing, int budget)
{
    UserSequence sequence(failing.performed.begin(),
                          failing.performed.begin() + std::ptrdiff_t(std::min(failing.failingAction + 1,
                                                                              failing.performed.size())));
    if (!failing.violation)
        return sequence;
    const std::string kind = failing.violation->kind();
    // Whether the candidate still breaks the invariant; if so, `sequence`
    // becomes what was performed up to the violation.
    const auto stillFails = [&](const UserSequence &candidate) {
        // The budget is shared by all passes. Once it is used up each candidate is refused without
        // a replay, and the loops below run out quickly.
        if (budget-- <= 0)
            return false;
        const SequenceOutcome outcome = replay(candidate);
        if (!outcome.violation || outcome.violation->kind() != kind)
            return false;
        // The replay may fail earlier than the candidate's end, so taking what was performed can
        // drop more than the chunk. It is never longer than the candidate.
        sequence.assign(outcome.performed.begin(), outcome.performed.begin() + std::ptrdiff_t(outcome.failingAction + 1));
        return true;
    };
    // Large pieces go first to save replays: 12 actions are tried in chunks of 6, then 3, then 1.
    for (std::size_t chunk = std::max<std::size_t>(sequence.size() / 2, 1);; chunk /= 2) {
        // A drop can make an earlier action unnecessary, so the pass is repeated at the same size
        // until nothing more goes. Each drop shortens the sequence, which ends the repetition.
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (std::size_t start = 0; start < sequence.size();) {
                UserSequence candidate = sequence;
                candidate.erase(candidate.begin() + std::ptrdiff_t(start),
                                candidate.begin() + std::ptrdiff_t(std::min(start + chunk, candidate.size())));
                // After a drop, start stays where it is, because the following actions have moved
                // up to that place.
                if (!candidate.empty() && stillFails(candidate))
                    dropped = true;
                else
                    start += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return sequence;
}

void installCrashReport()
{
    // The zeroed flags leave the signal blocked while its handler runs, so the one raised there
    // takes effect when the handler returns.
    struct sigaction action = {};
    action.sa_handler = printCrashLog;
    sigaction(SIGABRT, &action, nullptr);
#ifndef QUILLET_RANDOM_USER_SANITIZED
    // The sanitizers report these themselves, and then abort.
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
    sigaction(SIGFPE, &action, nullptr);
    sigaction(SIGILL, &action, nullptr);
#endif
}
