#include "CMainFrame.h"

#include "CQuilletView.h"
#include "CommandIds.h"
#include "TakenKeyFilter.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

const QString CMainFrame::Title = QStringLiteral("Velmora Quillet");


CMainFrame::CMainFrame(UserInteraction &ui, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , m_view(new CQuilletView(ui, this))
{
    setWindowTitle(Title);
    setCentralWidget(m_view);
    buildMenus();
    new TakenKeyFilter(this);

    const QSize form = m_view->sizeHint();
    resize(form.width(), form.height() + menuBar()->sizeHint().height());
}

CMainFrame::~CMainFrame() = default;

QAction *CMainFrame::commandAction(int id) const
{
    for (QAction *action : findChildren<QAction *>()) {
        if (action->data().toInt() == id && !action->menu())
            return action;
    }
    return nullptr;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are offered for saving; Cancel keeps the window.
    if (m_view->saveModified())
        event->accept();
    else
        event->ignore();
}

QAction *CMainFrame::addCommand(QMenu *menu, const QString &text, int id, QKeySequence keys)
{
    QAction *action = menu->addAction(text);
    action->setData(id);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        // Reachable from every widget of the window, the cell editor too.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    return action;
}

void CMainFrame::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(addCommand(file, QStringLiteral("&New"), CommandId::FileNew, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, m_view, &CQuilletView::OnFileNew);
    connect(addCommand(file, QStringLiteral("&Open..."), CommandId::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, m_view, &CQuilletView::OnFileOpen);
    connect(addCommand(file, QStringLiteral("&Save"), CommandId::FileSave, QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, m_view, &CQuilletView::OnFileSave);
    connect(addCommand(file, QStringLiteral("Save &As..."), CommandId::FileSaveAs),
            &QAction::triggered, m_view, &CQuilletView::OnFileSaveAs);
    connect(addCommand(file, QStringLiteral("E&xit"), CommandId::AppExit),
            &QAction::triggered, this, &CMainFrame::close);

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    connect(addCommand(options, QStringLiteral("CodeName"), CommandId::CodeName),
            &QAction::triggered, m_view, &CQuilletView::OnCodeName);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(addCommand(help, QStringLiteral("&About Quillet..."), CommandId::AppAbout),
            &QAction::triggered, this, &CMainFrame::aboutRequested);
}
