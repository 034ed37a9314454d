#pragma once

// Draws the randomized user's next action from what is on the screen: the
// cells and nodes that can be clicked, whether a cell editor is open, the
// codes the user can see (to type one again).
//
// Actions are drawn from a table of weighted kinds (kinds()); to add one,
// add a row there, and its verb to EditorDriver::perform.

#include "RandomTexts.h"
#include "UserAction.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

class EditorDriver;

class ActionGenerator
{
public:
    ActionGenerator(EditorDriver &driver, std::mt19937_64 &random);

    // How a sequence starts: File New, or File Open of one of the fixtures.
    UserAction first();
    UserAction next();

    // A text the user types, for the dialogs as well.
    std::string text();
    // A text for the dialogs: typed, or now and then pasted (PastedTexts.h).
    std::string dialogText();

private:
    struct Kind
    {
        const char *name;
        // Weight while no cell editor is open, and while one is.
        int idle;
        int editing;
        std::function<UserAction(ActionGenerator &)> draw;
    };
    static const std::vector<Kind> &kinds();

    UserAction clickCell(const char *verb);
    UserAction clickNode(const char *verb, const char *target);
    UserAction contextClick(UserAction action);
    UserAction typeText();
    UserAction pressKey();
    UserAction wheel();
    UserAction resize();
    UserAction scrollbar();

    std::size_t pick(std::size_t choices);
    std::vector<std::string> visibleCodes() const;

    EditorDriver &m_driver;
    std::mt19937_64 &m_random;
    RandomTexts m_texts;
};
