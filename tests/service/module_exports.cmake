# Checks that the module's dynamic symbol table defines each function by its
# plain (unmangled) name. Run with -DMODULE=path/to/libped04700.so.
set(FUNCTIONS
  GetTodosCons GetStatusCons GetBaixaTConsumid GetPedidos GetHistoricoVendas GetUltEnderecos
  getEndeFili getCliDlv PrxComanda PrxVendaRest PrxItemComanda PrxMovCaixa PrxDsComanda
  getDsComandaExist)
execute_process(COMMAND nm -D --defined-only ${MODULE}
  OUTPUT_VARIABLE SYMBOLS RESULT_VARIABLE RC)
if(NOT RC EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${MODULE}")
endif()
set(MISSING "")
foreach(f ${FUNCTIONS})
  if(NOT SYMBOLS MATCHES " T ${f}\n")
    list(APPEND MISSING ${f})
  endif()
endforeach()
if(MISSING)
  message(FATAL_ERROR "not exported from ${MODULE}: ${MISSING}")
endif()
