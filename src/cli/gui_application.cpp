// tev-cli-full's application: a GUI application when labels are drawn (fonts and a PDF), on the
// offscreen platform unless another is set, so that no display is needed.
#include "cli/application.h"

#include <QByteArray>
#include <QGuiApplication>

namespace {

// True when the command asked for is the one that draws (labels).
bool drawsPictures(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--client-folder" || arg == "--password-file") {
            ++i;
            continue;
        }
        if (!arg.startsWith("--"))
            return arg == "labels";
    }
    return false;
}

} // namespace

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    if (!drawsPictures(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
