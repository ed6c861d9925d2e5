// One till recording orders: connects the data service to the database given
// on the command line, records COUNT orders and prints one line per order
// ("NRVENDAREST NRCOMANDA DSCOMANDA", or "ERRO <text>").
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/data/datapacket.h"
#include "service/exports.h"
#include "servico_teste.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONNECTION COUNT\n", argv[0]);
        return 2;
    }
    try {
        service_write_test::abreServico(argv[1]);
        const platform::Variant end(service_write_test::endereco());
        const int count = std::atoi(argv[2]);
        for (int i = 0; i < count; ++i) {
            const platform::Variant r = setGravaPedido("S", "0001", "01", "C1", "K1", "OPER", platform::Variant(), end,
                                                       platform::Variant(), "001", "DLV_QOR", "N", 4.0, "S", "D", "");
            if (r.isPacket()) {
                const platform::DataPacket& p = r.asPacket();
                std::printf("%s %s %s\n", p.value(0, "NRVENDAREST").asString().c_str(),
                            p.value(0, "NRCOMANDA").asString().c_str(), p.value(0, "DSCOMANDA").asString().c_str());
            } else {
                std::printf("ERRO %s\n", r.asString().c_str());
            }
        }
        service_write_test::fechaServico();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker: %s\n", e.what());
        return 1;
    }
    return 0;
}
