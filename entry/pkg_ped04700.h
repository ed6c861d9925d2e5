#pragma once
// The module's entry and the package loader entries. The host calls
// CriaTelaPed04700 once per run of the desk; nothing of the screen or of the
// data service survives the call.
#include "platform/data/variant.h"
#include "service/export.h"

namespace desk {
class TfrmPedido;
}

// The one order screen while a call runs; none between calls.
extern desk::TfrmPedido* frmPedido;

// What the package carries, for the host's package loader.
struct DeskPackageInfo {
    const char* name;          // "Pkg_ped04700"
    int unitCount;
    const char* const* units;  // the units the package holds
};

extern "C" {

// Opens the order desk. params: the host's parameters (at least six texts, see
// InicializaForm); lastIndex: the index of the last one; result: a variant
// array with slots 0 to 10 that the host has created. Slot 10 is written right
// after start-up, slots 0 to 9 when the screen has closed; a failure is shown
// to the attendant and leaves the slots not yet written as the host put them.
DESK_EXPORT void CriaTelaPed04700(const platform::VariantArray& params, int lastIndex,
                                  platform::Variant& result);

// Package loader entries: loading holds nothing of the desk; unloading
// releases the tables of order origins.
DESK_EXPORT void Initialize();
DESK_EXPORT void Finalize();
DESK_EXPORT const DeskPackageInfo* GetPackageInfoTable();

}
