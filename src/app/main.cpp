#include "CQuilletApp.h"
#include "InformationRequest.h"

#include <QApplication>

#include <iostream>

int main(int argc, char **argv)
{
    // --help and --version answer without a window (or a display).
    if (const auto status = answerInformationRequest(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr))
        return *status;
    QApplication application(argc, argv);
    CQuilletApp quillet;
    quillet.InitInstance(QApplication::arguments());
    return QApplication::exec();
}
