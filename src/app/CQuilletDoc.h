#pragma once

#include <QObject>

// The document of the editor's single-document set-up. The code list lives
// in the view, so the document holds nothing; it exists from start-up to
// exit, owned by the application.
class CQuilletDoc : public QObject
{
    Q_OBJECT

public:
    explicit CQuilletDoc(QObject *parent = nullptr);
};
