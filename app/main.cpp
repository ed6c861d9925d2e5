// desk-host: the reference host of the delivery order desk.
#include "app/till/host_app.h"

int main(int argc, char** argv) { return app::runHost(argc, argv); }
