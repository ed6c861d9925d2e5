// The scripted host that screen tests stand on: what it records and answers.
#include "support/scripted_host.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;
using platform::VariantArray;
using test_support::Answer;
using test_support::ScriptedHost;

// Drives a ScriptedHost directly, without installing it. A test queues answers by screen name; a
// screen call is recorded with its parameters, takes the next queued answer or else the screen's
// default, and writes that answer's text and slots into the caller's variables. An answer may also
// act on the data set passed in or run an action of the test.
TEST(ScriptedHost, ScreensRecordTheirParametersAndWriteScriptedSlots) {
    ScriptedHost host;
    host.script("CriaTelaPed05300", Answer::yes().withSlot(8, "000123"));
    Variant prepared = Variant::array(16);
    host.CriaTelaPed05300({"11999998888", "N", "ignored"}, 1, prepared);
    EXPECT_EQ(prepared[8], Variant("000123"));
    ASSERT_EQ(host.count("CriaTelaPed05300"), 1);
    // Three parameters were passed, but the third is left out of the record for this screen.
    EXPECT_EQ(host.calls[0].args, (VariantArray{VariantArray{"11999998888", "N"}, 1}));

    // A result the caller did not prepare becomes an array holding the slots.
    host.script("CriaTelaPed04900", Answer::yes().withText("11955554444").withSlot(0, "7"));
    Variant unprepared;
    std::string answer;
    host.CriaTelaPed04900({"C1", "", "119", "NOVO"}, 3, unprepared, answer);
    EXPECT_EQ(answer, "11955554444");
    ASSERT_TRUE(unprepared.isArray());
    EXPECT_EQ(unprepared[0], Variant("7"));
}

TEST(ScriptedHost, QueuedAnswersComeFirstThenTheDefault) {
    ScriptedHost host;
    host.answerKeypad("1234");
    // Set after the answer was queued, yet used second: the default applies once the queue is
    // empty.
    host.defaultAnswer("TecladoNumerico") = Answer::no();
    std::string value;
    EXPECT_TRUE(host.TecladoNumerico(value, "t", "p", "e", 10, 0, 0, 0, 0, 0));
    EXPECT_EQ(value, "1234");
    EXPECT_FALSE(host.TecladoNumerico(value, "t", "p", "e", 10, 0, 0, 0, 0, 0));
    EXPECT_EQ(value, "1234");  // a cancelled keypad leaves the text
    EXPECT_EQ(host.pending("TecladoNumerico"), 0);

    // Registration and address screens answer "SAIR" unless scripted.
    std::string answer;
    Variant result = Variant::array(16);
    host.CriaTelaPed04900({}, -1, result, answer);
    EXPECT_EQ(answer, "SAIR");
    host.CriaTelaPed04800({}, -1, result, answer);
    EXPECT_EQ(answer, "SAIR");
}

TEST(ScriptedHost, AnswersActOnTheDataSetAndRunTheirAction) {
    platform::ClientDataSet ds;
    ds.name = "cdsOrigensPedidos";
    ds.addFieldDef("IDORIGEMPED", platform::FieldType::String, 20);
    ds.createDataSet();
    for (const char* code : {"DLV_QOR", "IFOOD"}) {
        ds.append();
        ds.fieldByName("IDORIGEMPED").setAsString(code);
        ds.post();
    }
    // Puts the cursor on DLV_QOR, so that reading IFOOD afterwards shows that the answer's
    // d.last() moved it.
    ds.first();
    ScriptedHost host;
    // The action captures this by reference, so it has to live until the screen is called.
    bool acted = false;
    host.script("Pesquisa", Answer::yes()
                                .withDataSet([](platform::ClientDataSet& d) { d.last(); })
                                .withAction([&] { acted = true; }));
    EXPECT_TRUE(host.Pesquisa(ds, "", "", 1, 2, 3, 5, 1));
    EXPECT_TRUE(acted);
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "IFOOD");
    // A data set is recorded by its name, not its rows, which is why the test names it first.
    EXPECT_EQ(host.calls[0].args[0], Variant("dataset:cdsOrigensPedidos"));
    EXPECT_FALSE(host.Pesquisa(ds, "", "", 1, 2, 3, 5, 1));  // default: nothing picked
}

}  // namespace
