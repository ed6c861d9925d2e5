#pragma once
// Declares the fields of a data set from a compact list, so that the many
// data sets of the screen read like their field tables:
//   "CDFILIAL:s4,VALOR:f,DTENTREGA:t,NRPESMESAVEN:i,IDORIGEMPED:s10:Código:h"
// Kinds: s<size> text, f 8-byte real, i integer, b Boolean, t date-time, d date
// (a date-time without a time part). An optional third part is the display
// label, an optional fourth "h" hides the field from lists.
#include "platform/data/clientdataset.h"

namespace desk {

void declareFields(platform::ClientDataSet& dataSet, const char* name, const char* lista);

}  // namespace desk
