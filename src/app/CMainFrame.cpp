#include "CMainFrame.h"

#include "CQuilletView.h"
#include "CommandIds.h"
#include "EditorActions.h"
#include "TakenKeyFilter.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

#include <utility>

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

    fitToForm();
}

void CMainFrame::fitToForm()
{
    // The frame's size follows the form: the menu bar and the frame's own
    // margins come on top of it, as the style, the fonts and the scale
    // factor make them.
    const QSize form = m_view->sizeHint();
    resize(form.width(), form.height() + menuBar()->sizeHint().height());
    layout()->activate();
    resize(size() + (form - m_view->size()).expandedTo(QSize(0, 0)));
}

void CMainFrame::showEvent(QShowEvent *event)
{
    // Measured again once the window is about to show, with the menu bar in
    // its style and fonts. The window system may then give the window a
    // pixel less than asked for, when the scale factor turns the size into
    // a fraction of a screen pixel: until the window has settled, the frame
    // grows back to what the form needs.
    if (!std::exchange(m_fittedOnShow, true)) {
        fitToForm();
        m_settling = true;
        QTimer::singleShot(SettlingTime, this, [this] { m_settling = false; });
    }
    QMainWindow::showEvent(event);
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_settling || !event->spontaneous())
        return;
    // The layout has given the view its share already.
    const QSize missing = (m_view->sizeHint() - m_view->size()).expandedTo(QSize(0, 0));
    if (missing.isNull() || ++m_settlingResizes > MaxSettlingResizes) {
        m_settling = false;
        return;
    }
    // The pixel that was lost, and one more, so that the window system's
    // rounding cannot take it again.
    const auto more = [](int lost) { return lost > 0 ? lost + 1 : 0; };
    resize(size() + QSize(more(missing.width()), more(missing.height())));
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
    if (m_view->saveModified()) {
        event->accept();
        emit closing();
    } else
        event->ignore();
}

QAction *CMainFrame::addCommand(QMenu *menu, QAction *action, int id)
{
    menu->addAction(action);
    action->setData(id);
    return action;
}

void CMainFrame::buildMenus()
{
    // The view's actions carry their texts and keys; the frame adds Exit
    // and About, which are its own and the application's.
    using Command = EditorActions::Command;
    const EditorActions &commands = *m_view->actions();
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    addCommand(file, commands.action(Command::New), CommandId::FileNew);
    addCommand(file, commands.action(Command::Open), CommandId::FileOpen);
    addCommand(file, commands.action(Command::Save), CommandId::FileSave);
    addCommand(file, commands.action(Command::SaveAs), CommandId::FileSaveAs);
    connect(addCommand(file, new QAction(QStringLiteral("E&xit"), this), CommandId::AppExit), &QAction::triggered,
            this, &CMainFrame::close);

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    addCommand(options, commands.action(Command::CodeName), CommandId::CodeName);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(addCommand(help, new QAction(QStringLiteral("&About Quillet..."), this), CommandId::AppAbout),
            &QAction::triggered, this, &CMainFrame::aboutRequested);
}
