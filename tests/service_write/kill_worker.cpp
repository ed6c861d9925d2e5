// One till writing without a pause until it is killed: orders, payment sets
// that replace an order's lines, and credit purchases. Each write carries a
// mark that tells a whole write from a partial one (see kill_test.cpp):
//  - a payment set of k lines: every line's card field "<n>/<k>";
//  - a credit purchase of k movements: every movement's description
//    "P<seed>.<n>/<k>".
// Usage: kill_worker CONNECTION SEED FOLDER. Prints "ready" once connected;
// the credit log goes to FOLDER.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "service/exports.h"
#include "servico_teste.h"
#include "support/scripted_host.h"

using platform::DateTime;
using platform::Variant;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONNECTION SEED FOLDER\n", argv[0]);
        return 2;
    }
    try {
        test_support::ScriptedHost host;
        host.folder = argv[3];
        host.install();
        service_write_test::abreServico(argv[1]);
        const std::string seed = argv[2];
        std::mt19937 random(static_cast<unsigned>(std::atoi(argv[2])));
        const Variant endereco(service_write_test::endereco());
        std::vector<std::string> pedidos;
        std::printf("ready\n");
        std::fflush(stdout);
        for (int n = 0;; ++n) {
            const int k = 1 + static_cast<int>(random() % 4);
            const std::string marca = std::to_string(n) + "/" + std::to_string(k);
            if (n % 3 == 0) {
                const Variant r =
                    setGravaPedido("S", "0001", "01", "C1", "K1", "OPER", Variant(), endereco,
                                   Variant(), "001", "DLV_QOR", "N", 4.0, "N", "D", "");
                if (r.isPacket())
                    pedidos.push_back(r.asPacket().value(0, "NRVENDAREST").asString());
            } else if (n % 3 == 1 && !pedidos.empty()) {
                std::vector<std::pair<const char*, double>> linhas(static_cast<size_t>(k),
                                                                   {"E", 10.5});
                setRecebimento(Variant(service_write_test::linhasDlv(linhas, marca)), "0001",
                               pedidos[random() % pedidos.size()], "C1", "K1");
            } else {
                std::vector<service_write_test::Mov> ms;
                for (int i = 0; i < k; ++i) {
                    ms.emplace_back(5.0 + i);
                    ms.back().dsMovimento = "P" + seed + "." + marca;
                }
                setGravaCompCred(Variant(service_write_test::movimentos(ms)), "0001", "007", "C1",
                                 "K1", "001", "DEP5", "N", "N",
                                 DateTime::fromDateTime(2025, 3, 14, 8, 0, 0),
                                 DateTime::fromDate(2025, 3, 14));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_worker: %s\n", e.what());
        return 1;
    }
}
