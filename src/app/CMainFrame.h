#pragma once

#include <QMainWindow>

class CQuilletView;
class QAction;
class QMenu;
class UserInteraction;

// The main window: "Velmora Quillet" for the whole run, no minimize or
// maximize button, no toolbar or status bar, the menus of the editor, and
// the editor view as its content, sized to the view's form.
//
// The view handles New, Open, Save, Save As and CodeName; About is asked of
// the application through aboutRequested(); Exit closes the window.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static const QString Title;

    explicit CMainFrame(UserInteraction &ui, QWidget *parent = nullptr);
    ~CMainFrame() override;

    CQuilletView *view() const { return m_view; }
    // The menu action carrying a command id, or nullptr.
    QAction *commandAction(int id) const;

signals:
    void aboutRequested();
    // The window closes normally, its unsaved changes offered for saving.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addCommand(QMenu *menu, const QString &text, int id, QKeySequence keys = {});
    void buildMenus();

    CQuilletView *m_view;
};
