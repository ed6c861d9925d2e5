/*
 * Checks that a DataPacket comes back unchanged from its JSON file, and that a load or save that
 * cannot succeed throws EPacketFileError with a message that locates the fault. Each test works in
 * its own temporary folder, which TearDown() removes. Saves start from everyType(), while load
 * errors start from text that header() begins, the case completes and write() puts on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/clientdataset.h"
#include "platform/data/packetfile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PacketFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders apart when several tests or test
        // programs run at once.
        dir = fs::temp_directory_path() /
              ("packetfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps line ends as given. The unnamed stream closes at the end of its statement,
    // so the file is complete before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir;
};

// Values that a careless writer would change. 9007199254740993 is 2^53 + 1, which a double would
// turn into ...992, and 0.1 needs enough digits to read back as the same double. The second name
// holds quotes and a line break that JSON must escape, and its 11 characters fill the field size
// exactly. The last row has a null for every type.
DataPacket everyType() {
    return DataPacket({{"NMCONSUMIDOR", FieldType::String, 11, "Nome", true},
                       {"QTHORA", FieldType::Integer, 0, "", false},
                       {"VRTAXA", FieldType::Float, 0, "", true},
                       {"IDATIVO", FieldType::Boolean, 0, "", true},
                       {"DTNASC", FieldType::DateTime, 0, "", true}},
                      {{"São João", int64_t{9007199254740993}, 0.1, true,
                        DateTime::fromDateTime(2023, 12, 25, 14, 5, 9, 250)},
                       {"O'Neil \"x\"\n", -1, -12.5, false, DateTime::fromDate(1899, 12, 30)},
                       {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null()}});
}

// Leaves the JSON object open: the caller must add the "rows" member and the closing brace.
std::string header(const std::string& fields) {
    return R"({"format":"desk-packet","version":1,"fields":[)" + fields + "],";
}
// Size 3 lets "abc" through and makes "quatro", with 6 characters, too long.
const std::string kOneField = R"({"name":"NM","type":"string","size":3})";

}  // namespace

TEST_F(PacketFile, SavesAndLoadsEveryTypeExactly) {
    const std::string path = (dir / "Consumidores.cds").string();
    savePacketFile(path, everyType());
    EXPECT_EQ(loadPacketFile(path), everyType());
    // Much shorter than the first packet, so any leftover tail of the old content would spoil the
    // next load.
    savePacketFile(path, DataPacket({{"A", FieldType::String, 0, "", true}}, {}));  // replaces
    EXPECT_EQ(loadPacketFile(path).rowCount(), 0u);
    // Only the file itself is left: the temporary copy was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    ClientDataSet ds;
    ds.setData(everyType());
    ds.saveToFile(path);
    ClientDataSet back;
    back.loadFromFile(path);
    EXPECT_EQ(back.data(), everyType());
    // The label and the visible flag belong to the field definitions, so they must travel in the
    // file with the rows.
    EXPECT_EQ(back.fieldByName("NMCONSUMIDOR").displayLabel(), "Nome");
    EXPECT_FALSE(back.fieldByName("QTHORA").visible());
}

TEST_F(PacketFile, DamagedFilesNameTheFileAndTheFault) {
    // The expected text is a fragment of the message, searched for anywhere in it.
    struct Case {
        std::string text;
        std::string expected;
    };
    // The cases go from broken JSON through the header and the field list to single values. Rows
    // and fields are counted from 1 in the messages. 18446744073709551615 is a whole number but
    // lies above the int64_t maximum of 9223372036854775807, and "2024-02-31 10:00:00" has the
    // right shape but names a day that does not exist.
    const std::vector<Case> cases = {
        {"", "damaged or truncated"},
        {header(kOneField) + R"("rows":[["abc"],["de)", "damaged or truncated"},
        {"[1,2]", "expected a JSON object"},
        {R"({"format":"other","version":1,"fields":[],"rows":[]})", "not a packet file"},
        {R"({"format":"desk-packet","version":2,"fields":[],"rows":[]})", "unsupported version 2"},
        {R"({"format":"desk-packet","version":1,"rows":[]})", "\"fields\" is missing"},
        {header(kOneField) + R"("rows":{}})", "\"rows\" is missing or not an array"},
        {header(R"({"name":"X","type":"money"})") + R"("rows":[]})", "field 1 ('X'): unknown type 'money'"},
        {header(R"({"type":"string"})") + R"("rows":[]})", "field 1: the name is missing"},
        {header(R"({"name":"X","type":"string","size":-1})") + R"("rows":[]})", "the size must be"},
        {header(kOneField + "," + kOneField) + R"("rows":[]})", "field 'NM' is defined twice"},
        {header(kOneField) + R"("rows":[["a","b"]]})", "row 1: has 2 values for 1 fields"},
        {header(kOneField) + R"("rows":[["a"],7]})", "row 2: expected an array"},
        {header(kOneField) + R"("rows":[[12]]})", "row 1, field 'NM': expected a text"},
        {header(kOneField) + R"("rows":[["ok"],["quatro"]]})",
         "row 2, field 'NM': text of 6 characters is longer than the field size 3"},
        {header(R"({"name":"QT","type":"integer"})") + R"("rows":[[1.5]]})", "row 1, field 'QT': expected a whole number"},
        {header(R"({"name":"QT","type":"integer"})") + R"("rows":[[18446744073709551615]]})", "out of range"},
        {header(R"({"name":"VR","type":"float"})") + R"("rows":[["1,5"]]})", "row 1, field 'VR': expected a number"},
        {header(R"({"name":"ID","type":"boolean"})") + R"("rows":[[1]]})", "expected true or false"},
        {header(R"({"name":"DT","type":"datetime"})") + R"("rows":[["2024-02-31 10:00:00"]]})",
         "row 1, field 'DT': '2024-02-31 10:00:00' is not a date-time"},
        {header(R"({"name":"DT","type":"datetime"})") + R"("rows":[["25/12/2023"]]})", "is not a date-time"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Adds the input text to any failure reported inside this pass of the loop.
        SCOPED_TRACE(cases[i].text);
        const std::string path = write("case" + std::to_string(i) + ".cds", cases[i].text);
        try {
            loadPacketFile(path);
            // Unlike FAIL(), this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EPacketFileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(path), std::string::npos) << m;
            EXPECT_NE(m.find(cases[i].expected), std::string::npos) << m;
        }
    }
}

TEST_F(PacketFile, MissingFileAndUnwritableTarget) {
    const std::string missing = (dir / "Nada.cds").string();
    try {
        loadPacketFile(missing);
        FAIL() << "no error";
    } catch (const EPacketFileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    ClientDataSet ds;
    EXPECT_THROW(ds.loadFromFile(missing), EPacketFileError);
    // Saving does not create missing folders.
    EXPECT_THROW(savePacketFile((dir / "no-such-folder" / "x.cds").string(), everyType()), EPacketFileError);
}

TEST_F(PacketFile, ValuesThatCannotBeWrittenAreRefused) {
    const std::string path = write("keep.cds", "old");
    // Row 1 is good and row 2 is bad in each packet, so the message has to name row 2, and a
    // writer that sent row 1 straight to the target would already have destroyed the old file.
    // Infinity has no JSON number, "abc" exceeds size 2, and the byte 0xff cannot occur in UTF-8.
    const std::vector<DataPacket> bad = {
        DataPacket({{"VR", FieldType::Float, 0, "", true}}, {{Variant(1.0)}, {Variant(1.0 / 0.0)}}),
        DataPacket({{"VR", FieldType::String, 2, "", true}}, {{Variant("ab")}, {Variant("abc")}}),
        DataPacket({{"VR", FieldType::String, 0, "", true}}, {{Variant("ab")}, {Variant("a\xff")}}),
    };
    for (const DataPacket& p : bad) {
        try {
            savePacketFile(path, p);
            ADD_FAILURE() << "no error";
        } catch (const EPacketFileError& e) {
            EXPECT_NE(std::string(e.what()).find(path + "': row 2, field 'VR'"), std::string::npos) << e.what();
        }
    }
    std::ifstream in(path);
    std::string left((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(left, "old");  // the old file is untouched
}
