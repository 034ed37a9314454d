#include "CQuilletApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    CQuilletApp quillet;
    quillet.InitInstance(QApplication::arguments());
    return QApplication::exec();
}
