// Scheduled-order advance payment and its receipt: not built yet.
#include "desk/tfrmpedido.h"

namespace desk {}  // namespace desk
