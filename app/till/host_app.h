#pragma once
// The reference host program: settings, first start, services, module, window.
namespace app {

int runHost(int argc, char** argv);

}  // namespace app
