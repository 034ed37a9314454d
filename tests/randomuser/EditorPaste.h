#pragma once

// Pasting through the cell editor's own context menu, as a user does: the
// Menu key's event on the editor, then Paste chosen in the menu with the
// keyboard.

#include <QString>

class QLineEdit;

// Puts `text` on the clipboard and pastes it into `editor`. False when the
// menu offered no Paste.
bool pasteThroughEditorMenu(QLineEdit *editor, const QString &text);
