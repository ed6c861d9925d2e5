// The grid model over a data set: consistent for Qt's model checker through
// every kind of change, display texts from the fields' hooks, and the bound
// view following the data set's current row both ways.
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QTableView>
#include <gtest/gtest.h>

#include "desk/dataset_model.h"

namespace {

using desk::DataSetModel;
using platform::ClientDataSet;
using platform::FieldType;

// Rows go into a client data set and are read back through the grid model placed over it, so the
// tests show that the model follows the set without being told. The fixture declares two fields
// and builds the model while the set is still closed; createDataSet must open it before addRow can
// append, fill and post a record. Model rows count from 0, whereas setRecNo and recNo count from
// 1.
void addRow(ClientDataSet& ds, const std::string& code, double value) {
    ds.append();
    ds.fieldByName("CODE").setAsString(code);
    ds.fieldByName("VALUE").setAsFloat(value);
    ds.post();
}

struct ModelFixture : ::testing::Test {
    // Declared first and so destroyed last, after the tester and the model built over it.
    ClientDataSet ds;
    std::unique_ptr<DataSetModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    void SetUp() override {
        ds.name = "ds";
        ds.addFieldDef("CODE", FieldType::String, 10);
        ds.addFieldDef("VALUE", FieldType::Float);
        model = std::make_unique<DataSetModel>(
            ds, std::vector<desk::GridColumn>{{"CODE", "Código", 60}, {"VALUE", "Valor", 80},
                                              {"MISSING", "Falta", 20}});
        // Fatal ends the whole test program at the signal that breaks a model rule, so the checker
        // needs no expectation of its own.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QString cell(int row, int column) const {
        return model->data(model->index(row, column)).toString();
    }
};

TEST_F(ModelFixture, StaysConsistentThroughOpenEditFilterAndClose) {
    EXPECT_EQ(model->rowCount(), 0);  // closed data set: no rows, columns stay
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Código");

    ds.createDataSet();
    addRow(ds, "A", 1.5);
    addRow(ds, "B", 2);
    addRow(ds, "C", 3);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), "B");
    EXPECT_EQ(cell(0, 2), QString());  // a column whose field is absent is empty

    // Row numbers are positions among the visible records: with B filtered out, C moves from row 2
    // to row 1.
    ds.setFilter("CODE <> 'B'");
    ds.setFiltered(true);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "C");

    ds.first();
    ds.edit();
    // Z still passes the filter, so the edited record stays at row 0.
    ds.fieldByName("CODE").setAsString("Z");
    ds.post();
    EXPECT_EQ(cell(0, 0), "Z");

    // Same fields, no records: the contents are replaced while the set is open and filtered.
    ds.setData(platform::DataPacket(ds.data().fields(), {}));
    EXPECT_EQ(model->rowCount(), 0);
    ds.close();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ModelFixture, CellsShowTheFieldsDisplayText) {
    ds.createDataSet();
    ds.fieldByName("CODE").onGetText = [](const platform::Field& f, bool) {
        return f.asString() == "1" ? std::string("Pendente") : std::string();
    };
    addRow(ds, "1", 10);
    addRow(ds, "7", 20);
    EXPECT_EQ(cell(0, 0), "Pendente");
    // The hook's empty answer is shown as it is, with no fall back to the stored "7", which
    // ValueRole still gives.
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(model->data(model->index(1, 0), DataSetModel::ValueRole).toString(), "7");
    EXPECT_EQ(model->valueAt(1, 1).asFloat(), 20);
}

TEST_F(ModelFixture, ViewAndDataSetShareTheCurrentRow) {
    ds.createDataSet();
    for (const char* c : {"A", "B", "C"}) addRow(ds, c, 0);
    QTableView view;
    model->attachView(&view);
    ds.setRecNo(2);
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 1);

    int scrolls = 0;
    // Hooked up after setRecNo, so only the move made from the view is counted. Exactly 1 means
    // that the selection and the data set do not keep moving each other.
    ds.afterScroll = [&](ClientDataSet&) { ++scrolls; };
    view.selectionModel()->setCurrentIndex(model->index(2, 0),
                                           QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(view.columnWidth(1), 80);
}

TEST_F(ModelFixture, HandsTheDataChangeEventBackWhenDestroyed) {
    int earlier = 0;
    // With the fixture's model gone, the local one below is the only model on ds when it meets the
    // handler.
    model.reset();
    tester.reset();
    ds.onDataChange = [&](ClientDataSet&, platform::Field*) { ++earlier; };
    {
        DataSetModel m(ds, {{"CODE", "C", 0}});
        ds.createDataSet();
        EXPECT_GT(earlier, 0);  // the earlier handler keeps running
    }
    // Zeroed after the local model is destroyed, so the last check counts only events that come
    // later.
    earlier = 0;
    addRow(ds, "X", 1);
    EXPECT_GT(earlier, 0);
}

}  // namespace
