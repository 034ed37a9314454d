#pragma once

// The real editor view on the offscreen platform with a scripted user, and
// a scratch folder for its files.

#include "CQuilletView.h"
#include "FakeUserInteraction.h"
#include "ScratchFolder.h"
#include "ShownView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The scripted user, able to act at the moment a path has been chosen in the
// save dialog (before the editor writes to it).
class ActingUser : public FakeUserInteraction
{
public:
    std::function<void()> afterChoosingSavePath;

    QString chooseSavePath(QWidget *owner, const QString &folder) override
    {
        const QString path = FakeUserInteraction::chooseSavePath(owner, folder);
        if (afterChoosingSavePath)
            afterChoosingSavePath();
        return path;
    }
};

class EditorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ui.unexpected = [](const char *what) { ADD_FAILURE() << "unexpected question: " << what; };
        view = makeShownView(ui);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override { view.reset(); }

    static QString qpath(const std::filesystem::path &path) { return QString::fromStdString(path.string()); }

    ActingUser ui;
    std::unique_ptr<CQuilletView> view;
    ScratchFolder folder;
};
