// Mensagem and MensagemMetodo against a scripted host: what reaches the
// dialogs, what comes back, and how a failure text ends the command.
#include "host/mensagem.h"

#include <gtest/gtest.h>

#include "host/failure.h"
#include "platform/db/database.h"
#include "host/services.h"
#include "support/scripted_host.h"

namespace {

using platform::Variant;
using platform::VariantArray;
using test_support::ScriptedHost;

// Runs the message and failure functions against a host that records each dialog instead of
// showing it. A test queues answers, calls a host function, then reads the arguments, sentences
// and technical details back from the recorded calls. Failures take two paths: a result holding
// text goes through MensagemMetodo, which reports it and throws EAbort, while a caught exception
// goes through showFailure, which turns its type into a sentence. The fixture installs its host
// before each test; the last two tests do without the fixture, because they are about which host
// is installed.
class MensagemTest : public ::testing::Test {
  protected:
    void SetUp() override { host.install(); }
    ScriptedHost host;
};

// Answers are used in the order they were queued. The fifth argument, 1, is the kind that asks;
// the fourth reaches the dialog as a flag, so "S" is recorded as true and "N" as false.
TEST_F(MensagemTest, QuestionAnswersWhatTheAttendantChose) {
    host.answerQuestion(true);
    host.answerQuestion(false);
    EXPECT_TRUE(host::Mensagem("Confirma?", "", "N", "S", 1, "", "002", 0, nullptr));
    EXPECT_FALSE(host::Mensagem("Confirma?", "", "N", "N", 1, "", "002", 0, nullptr));
    ASSERT_EQ(host.count("Mensagem"), 2);
    const auto calls = host.callsOf("Mensagem");
    EXPECT_EQ(calls[0].args, (VariantArray{"Confirma?", 1, true}));
    EXPECT_EQ(calls[1].args, (VariantArray{"Confirma?", 1, false}));
}

TEST_F(MensagemTest, InformingKindsShowTheTextWithTheirKind) {
    for (int kind : {0, 2, 3}) host::Mensagem("Aviso", "", "N", "N", kind);
    const auto calls = host.callsOf("Mensagem");
    // A fatal check, because the loop pairs calls with kinds by index, and a surplus or missing
    // call would break the pairing.
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].args[0], Variant("Aviso"));
        EXPECT_EQ(calls[i].args[1], Variant(std::vector<int>{0, 2, 3}[i]));
    }
}

TEST_F(MensagemTest, DataResultsComeBackAsTheyAre) {
    // An empty string passes through like the other values: a string counts as a failure once it
    // holds text, as in the tests below.
    const std::vector<Variant> results = {
        Variant(true), Variant(false),         Variant(VariantArray{"a", 1}),
        Variant(),     Variant(std::string()), Variant::null(),
        Variant(3)};
    for (const Variant& result : results) {
        EXPECT_EQ(host::MensagemMetodo(result, true, 0, "getPedidos", "Cli_Ped04700", "1-2", "002"),
                  result)
            << result.describe();
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(MensagemTest, FailureTextIsReportedOnceAndEndsTheCommand) {
    EXPECT_THROW(host::MensagemMetodo(Variant("ORA-00942: table or view does not exist"), true, 0,
                                      "SetGravaPedido", "Cli_Ped04700", "0001-0000000001", "002"),
                 platform::EAbort);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, "MensagemMetodo");
    // Function, unit and detail come first; the failure text, which was the first argument of the
    // call, is recorded last.
    EXPECT_EQ(host.calls[0].args, (VariantArray{"SetGravaPedido", "Cli_Ped04700", "0001-0000000001",
                                                "ORA-00942: table or view does not exist"}));
}

TEST_F(MensagemTest, TheAttendantReadsASentenceAndTheTechnicalTextIsBehindDetalhes) {
    EXPECT_THROW(host::MensagemMetodo(Variant("no such table: VENDAREST"), true, 0, "getPedidos",
                                      "Cli_Ped04700", "C1-7-", "002"),
                 platform::EAbort);
    // The sentence is chosen by the function name getPedidos; the raw text and the technical names
    // stay out of it.
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Não foi possível carregar os pedidos do consumidor."});
    EXPECT_EQ(host.details(), std::vector<std::string>{"Função: getPedidos\nUnidade: Cli_Ped04700\n"
                                                       "Detalhe: C1-7-\n\nno such table: VENDAREST"});
    // A function that failed because the central database is out of reach says so.
    host.clear();
    // The first line of this failure text is the sentence about the central database, so it is
    // shown in place of the one for getPedidos.
    EXPECT_THROW(host::MensagemMetodo(Variant("Não foi possível falar com o banco de dados central.\n"
                                              "server closed the connection unexpectedly"),
                                      true, 0, "getPedidos", "Cli_Ped04700", "C1-7-", "002"),
                 platform::EAbort);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Não foi possível falar com o banco de dados central."});
    // The name as any caller spells it; a function not listed gets the general sentence.
    EXPECT_EQ(host::failureSentence("SETGRAVAPEDIDO"), "Não foi possível gravar o pedido.");
    EXPECT_EQ(host::failureSentence("outraFuncao"), "Não foi possível concluir a operação.");
}

TEST_F(MensagemTest, CaughtFailuresOfTheDataLayerAreSentencesWithTheirTextAsDetail) {
    struct Caso {
        // An exception_ptr keeps the thrown type, so one table can hold unrelated exceptions and
        // showFailure still sees the real class after the rethrow.
        std::exception_ptr erro;
        std::string frase;
        std::string detalhe;
    };
    const Caso casos[] = {
        {std::make_exception_ptr(platform::db::EDatabaseError("relation \"X\" does not exist (SELECT 1)")),
         "Ocorreu uma falha no banco de dados; a operação não foi concluída.",
         "relation \"X\" does not exist (SELECT 1)"},
        // The central database out of reach: its own sentence, not the general one.
        {std::make_exception_ptr(platform::db::EDatabaseError(platform::db::Failure::Unreachable,
                                                              "Não foi possível falar com o banco de dados central.",
                                                              "connection refused")),
         "Não foi possível falar com o banco de dados central.",
         "Não foi possível falar com o banco de dados central.\nconnection refused"},
        {std::make_exception_ptr(platform::EConvertError("'a' is not a number")),
         "Ocorreu uma falha nos dados; a operação não foi concluída.", "'a' is not a number"},
        {std::make_exception_ptr(host::EDetailedFailure("O arquivo X está danificado.", "line 3")),
         "O arquivo X está danificado.", "line 3"},
        {std::make_exception_ptr(platform::EAbort()), "A operação foi cancelada.", ""},
        {std::make_exception_ptr(std::runtime_error("Texto nosso.")), "Texto nosso.", ""},
    };
    for (const Caso& c : casos) {
        host.clear();
        try {
            std::rethrow_exception(c.erro);
        } catch (const std::exception& e) {
            host::showFailure(e);
        }
        ASSERT_EQ(host.count("Mensagem"), 1);
        // Whatever the exception type, the dialog has kind 3 and its third argument is false.
        EXPECT_EQ(host.callsOf("Mensagem")[0].args, (VariantArray{c.frase, 3, false}));
        EXPECT_EQ(host.callsOf("Mensagem")[0].details, c.detalhe);
    }
}

TEST(MensagemWithoutHost, QuestionIsDeclinedAndFailureStillAborts) {
    // Holds only if the fixtures that ran earlier put back the null host when they were destroyed.
    ASSERT_EQ(host::hostServices(), nullptr);
    // With no host nobody can answer, so the result is false even though the fourth argument is
    // "S".
    EXPECT_FALSE(host::Mensagem("Confirma?", "", "N", "S", 1));
    EXPECT_THROW(host::MensagemMetodo(Variant("falhou"), true, 0, "f", "u", "", ""),
                 platform::EAbort);
    EXPECT_THROW(host::dialogs(), std::logic_error);
}

TEST(ScriptedHostInstall, RestoresThePreviousHostWhenDestroyed) {
    ScriptedHost outer;
    outer.install();
    {
        // Destroyed at the closing brace, where it puts back the host it replaced. Hosts therefore
        // have to end in the reverse order of their installation.
        ScriptedHost inner;
        inner.install();
        EXPECT_EQ(host::hostServices(), &inner.services());
    }
    EXPECT_EQ(host::hostServices(), &outer.services());
}

}  // namespace
