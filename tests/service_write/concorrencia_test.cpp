// Eight tills recording orders at once on the central server: every order is
// whole and no number or live description is handed out twice.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "escrita_fixture.h"

// Starts eight copies of the worker program as separate processes on one PostgreSQL database and
// has each record 25 orders. Each child's standard output goes to its own file in the case's
// temporary folder. The files are read after waitpid has reaped the children, so no line is still
// being written. What the tills printed is then checked for repeats and compared with what the
// tables hold.
extern char** environ;

namespace service_write_test {
namespace {

class ConcorrenciaTest : public WriteTest {};

TEST_P(ConcorrenciaTest, EightTillsRecordWholeOrdersWithUniqueNumbers) {
    if (!isPostgreSQL()) GTEST_SKIP() << "many tills share the central server only";
    constexpr int kTills = 8;
    constexpr int kPedidos = 25;

    std::vector<pid_t> pids;
    std::vector<std::string> saidas;
    const std::string contagem = std::to_string(kPedidos);
    for (int i = 0; i < kTills; ++i) {
        saidas.push_back(tempDir() + "/till" + std::to_string(i) + ".out");
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, saidas.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The first entry is the program path and the closing nullptr ends the list, so the worker
        // sees argc == 3, the count it insists on.
        std::vector<char*> argv = {const_cast<char*>(GRAVA_PEDIDO_WORKER),
                                   const_cast<char*>(connectionString().c_str()),
                                   const_cast<char*>(contagem.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawn returns the error number itself instead of setting errno, hence the
        // comparison with 0.
        ASSERT_EQ(posix_spawn(&pid, GRAVA_PEDIDO_WORKER, &acoes, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&acoes);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Exit code 0 does not prove that the orders were stored: the worker prints a refusal as
        // an ERRO line and goes on. The check on the first field below covers that.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::set<std::string> vendas, comandas, descricoes;
    for (const std::string& s : saidas) {
        std::ifstream in(s);
        std::string linha;
        while (std::getline(in, linha)) {
            std::istringstream campos(linha);
            std::string venda, comanda, descricao;
            campos >> venda >> comanda >> descricao;
            ASSERT_NE(venda, "ERRO") << linha;
            // The sets live outside the file loop, so insert().second turns false for a number
            // repeated by another till as well as by the same one.
            EXPECT_TRUE(vendas.insert(venda).second) << venda;
            EXPECT_TRUE(comandas.insert(comanda).second) << comanda;
            EXPECT_TRUE(descricoes.insert(descricao).second) << descricao;
        }
    }
    // 8 tills * 25 orders = 200 rows expected in each table.
    const int64_t total = kTills * kPedidos;
    EXPECT_EQ(static_cast<int64_t>(vendas.size()), total);
    EXPECT_EQ(conta("VENDAREST"), total);
    EXPECT_EQ(conta("COMANDAVEN"), total);
    // Every head has its one tab, with the address, under the number it reported.
    EXPECT_EQ(conta("VENDAREST V JOIN COMANDAVEN C ON C.CDFILIAL = V.CDFILIAL AND C.NRVENDAREST = V.NRVENDAREST"
                    " WHERE C.DSENDECONSCOMAN = 'Rua das Flores'"),
              total);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NRCOMANDA) FROM COMANDAVEN").asInteger(), total);
    // COUNT(DISTINCT) skips nulls, so reaching 200 also shows that each tab has a description and
    // none is in status 5 or X.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT DSCOMANDA) FROM COMANDAVEN WHERE IDSTCOMANDA NOT IN ('5', 'X')")
                  .asInteger(),
              total);
}

INSTANTIATE_DB_TEST_SUITE_P(ConcorrenciaTest);

}  // namespace
}  // namespace service_write_test
