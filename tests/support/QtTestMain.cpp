// Entry point of the widget test programs: a QApplication on the offscreen
// platform, so that no test needs a display, and a data folder of their own,
// so that no test reads or leaves recovery journals in the user's.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataFolder;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder.path()));
    // Windows has no such variable for the application data folder.
    qputenv("QUILLET_RECOVERY_FOLDER", QFile::encodeName(dataFolder.filePath(QStringLiteral("recovery"))));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
