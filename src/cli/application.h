#pragma once
// The Qt application object of tev-cli. tev-cli itself makes a core application only; the
// companion tev-cli-full (the commands that draw or mail) makes a GUI application for labels.
#include <QCoreApplication>
#include <memory>

// `argc` must outlive the application (Qt keeps a reference to it).
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);
