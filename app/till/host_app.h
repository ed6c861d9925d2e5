#pragma once
// The reference host program: settings, first start, services, module, window.
#include <QString>

#include "app/till/qt_host.h"
#include "app/till/till_window.h"

namespace app {

int runHost(int argc, char** argv);

// What the till files in the program folder say of the till: for the till
// window, and for the host's screens.
TillInfo readTillInfo(const QString& programFolder, const QString& connection);
TillContext readTillContext(const QString& programFolder);

}  // namespace app
