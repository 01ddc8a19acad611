// tev-cli's application: QtCore only, so that Qt Gui is never loaded by the plain commands.
#include "cli/application.h"

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}
