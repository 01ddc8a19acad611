// Test entry point: a Qt application object (with widgets for screen tests, with fonts and painting
// for the drawing tests) around GoogleTest.
#include "core/storage/scripted_dialogs.h"

#include <gtest/gtest.h>

#ifdef TEV_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#elif defined(TEV_TEST_DRAWING)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

QtMessageHandler qtHandler = nullptr;

// A message box that waits for a person while a lock is held fails the test that showed it.
void failOnLockedPrompt(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg && message.startsWith(QLatin1String(ScriptedDialogs::LockedPromptTag)))
        ADD_FAILURE() << message.toStdString();
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qtHandler = qInstallMessageHandler(failOnLockedPrompt);
    ::testing::InitGoogleTest(&argc, argv);
    // Screens are tested without a display, also when ctest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("tev-inventory-tests"));
    return RUN_ALL_TESTS();
}
