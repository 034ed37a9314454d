/*
 * Hands the parent to QObject, which deletes the document with it.
 */
#include "CQuilletDoc.h"

CQuilletDoc::CQuilletDoc(QObject *parent)
    : QObject(parent)
{
}
