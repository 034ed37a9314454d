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
// New, Open, Save, Save As and CodeName are the view's actions; About is
// asked of the application through aboutRequested(); Exit closes the window.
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
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Adds the action to the menu, with its command id as its data.
    QAction *addCommand(QMenu *menu, QAction *action, int id);
    void buildMenus();
    // Resizes the frame so that the view has the form's size.
    void fitToForm();

    CQuilletView *m_view;
    bool m_fittedOnShow = false;
    // Between the first showing and the window system's last word on the
    // window's size.
    static constexpr int SettlingTime = 2000;  // ms
    static constexpr int MaxSettlingResizes = 3;
    bool m_settling = false;
    int m_settlingResizes = 0;
};
