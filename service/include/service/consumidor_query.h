#pragma once
// The open consumer list of a branch as a data set that lets the database do
// the searching. It runs its statement (the whole list, with its parameters)
// as the inner part of paged statements:
//  - filter off: the list page by page, ordered by client and consumer, each
//    page fetched only when the cursor or a grid reaches it;
//  - filter on, made of equalities of the telephone, consumer or client
//    columns joined by AND / OR: only the matching rows, the filter's values
//    bound as parameters of an indexed statement;
//  - any other filter: every row, filtered in memory as a plain data set does;
//  - narrowed (search screens): the rows whose name, or main telephone when
//    the text is a number, starts with the typed text, page by page.
// Everything a caller reads (fields, filter, cursor, locate, record count)
// behaves as on a plain Query of the same statement, but for one thing: a
// reopen with the filter still on runs nothing until the rows are looked at or
// the filter changes, and that first statement's failure is the open's: the
// list is left open and empty as the data service leaves a list whose open
// failed, or, for a database out of reach, the failure goes on to the caller
// (failedOpenLeavesEmpty).
// See docs/consumer-lookup.md.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace service {

// Whether a consumer list whose open failed so may be left open and empty:
// any failure but a database out of reach or too slow, which callers would
// otherwise take for an unknown consumer.
bool failedOpenLeavesEmpty(const std::exception& e);

class ConsumidorQuery : public platform::db::Query, public platform::PagedRows {
public:
    explicit ConsumidorQuery(platform::db::Connection* connection = nullptr);

    // Rows fetched per page. Opening and switching the filter off fetch only
    // the first row: every identification reopens the list and filters it at
    // once; a narrowed list starts with a page.
    static constexpr int kPageRows = 100;
    static constexpr int kFirstPageRows = 1;

    void open() override;
    void close() override;

    void first() override;
    void next() override;
    void last() override;
    // Exact for lists of fewer than kPageRows rows and once every row was
    // visited; for a longer list, the rows fetched so far (at least kPageRows).
    int recordCount() const override;
    void setRecNo(int n) override;
    platform::Variant valueAt(int row, int fieldIndex) const override;
    void setFilter(const std::string& text) override;
    void setFiltered(bool on) override;
    bool locate(const std::string& keyFields, const platform::Variant& values,
                platform::LocateOptions options = {}) override;

    platform::PagedRows* pagedRows() override { return this; }
    int fetchedCount() const override;
    bool canFetchMore() const override;
    int fetchMore() override;
    void narrow(const std::string& text) override;

    // How the current rows were selected (tests, benchmarks).
    enum class Mode { Closed, WholeList, Indexed, InMemory, Narrowed };
    Mode mode() const { return mode_; }
    // The last statement that fetched rows, with its values (benchmarks).
    struct Statement {
        std::string text;
        std::vector<platform::db::Parameter> params;
    };
    const Statement& lastStatement() const { return lastStatement_; }

private:
    // The rows a mode selects. Consumers are first picked from the consumer
    // table alone through its indexes (candidates), then the list's own
    // statement is run for those consumers only, so that the database never
    // walks the whole list. Paged plans pick a window of candidates at a time
    // in the order of keyOrder and continue after the last one.
    struct Plan {
        bool paged = true;
        std::string where;       // on the list's columns (Q.); empty: none
        std::string candidates;  // on the consumer table's columns; empty: every consumer
        // The end of a narrowed range, on the first key (Q_K0): applied to a
        // page of candidates taken from its start, so that the page's plan
        // never depends on how many consumers the range holds (paged plans only).
        std::string candidatesEnd;
        std::vector<platform::db::Parameter> params;
        std::vector<std::string> order;     // of the rows, on the list's columns
        std::vector<std::string> keyOrder;  // of the candidates, ending with the consumer key
    };

    Plan wholeList() const;
    std::optional<Plan> indexedPlan(const std::string& filterText) const;
    std::optional<Plan> indexedPlan(const std::string& filterText,
                                    const std::vector<platform::FieldDef>& fields) const;
    Plan narrowPlan(const std::string& text) const;

    std::vector<platform::Row> fetchRows(bool firstPage, int pageRows);
    static std::string pageKeys(const Plan& plan, const std::string& window, const std::string& limit,
                                bool consumerKeyOnly);
    // Replaces the rows by the first ones of the plan.
    void start(Plan plan, Mode mode, int firstRows = kFirstPageRows);
    // The rows of the plan, fetched when first looked at.
    void defer(Plan plan, Mode mode);
    void materialize() const override;
    void select(const std::string& filterText);
    bool fetchPageMore();
    void fetchAll();
    void ensureRows(int count);
    std::vector<platform::FieldDef> openFields();
    std::string collate() const;
    std::string restriction() const;  // the list's own consumer and client, when given
    std::vector<platform::db::Parameter> allParams(const Plan& plan) const;

    Mode mode_ = Mode::Closed;
    Plan plan_;
    bool exhausted_ = true;
    bool pending_ = false;
    std::vector<platform::Variant> lastKey_;  // of the last candidate looked at
    std::vector<platform::db::Parameter> baseParams_;  // the values the list was opened with
    std::string lastSql_;  // the statement of the last open, and its fields
    std::vector<platform::FieldDef> lastFields_;
    std::vector<platform::FieldDef> openedFields_;  // as the statement gave them
    Statement lastStatement_;
    // Opened without running the statement yet (reopened with the filter on):
    // a failure of the first statement is the open's failure.
    bool openDeferred_ = false;
};

}  // namespace service
