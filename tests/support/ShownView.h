#pragma once

// The editor view as the widget tests start it: initialised, at its preferred
// size and shown. For test programs that link quillet_view.

#include "CQuilletView.h"

#include <memory>

inline std::unique_ptr<CQuilletView> makeShownView(UserInteraction &ui)
{
    auto view = std::make_unique<CQuilletView>(ui);
    view->OnInitialUpdate();
    view->resize(view->sizeHint());
    view->show();
    return view;
}
