#pragma once
// In-memory data set: typed fields, a cursor, editing, filters, locate and
// events. Rows live in memory; Data goes in and out as a DataPacket.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/data/variant.h"

namespace platform {

class ClientDataSet;

// Errors of data-set use: unknown field, wrong state, bad value.
class EDataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

// One field of a data set; reads and writes the current row.
class Field {
public:
    const std::string& fieldName() const;
    FieldType dataType() const;
    int size() const;
    const std::string& displayLabel() const;  // the name when no label was set
    void setDisplayLabel(std::string label);
    bool visible() const;
    void setVisible(bool v);
    int index() const;

    // Current row's value (null on an empty data set).
    Variant value() const;
    bool isNull() const;
    std::string asString() const;
    double asFloat() const;
    int64_t asInteger() const;
    bool asBoolean() const;
    DateTime asDateTime() const;

    // Writing needs the Edit or Insert state; the value is converted to the
    // field's type (EConvertError when impossible); texts longer than the size are refused.
    void setValue(const Variant& v);
    void setAsString(const std::string& v) { setValue(Variant(v)); }
    void setAsFloat(double v) { setValue(Variant(v)); }
    void setNull() { setValue(Variant::null()); }

    // Display text: the OnGetText hook's answer when set, else the value as text.
    std::string displayText() const;
    // Hook (field, displayText?) -> text. displayText is true for grids.
    std::function<std::string(const Field&, bool displayText)> onGetText;

private:
    friend class ClientDataSet;
    Field(ClientDataSet* owner, int index);
    ClientDataSet* owner_;
    int index_;
};

// Rows that a data set fetches from elsewhere as they are visited, and can have
// narrowed there by typed text (search screens over lists of any size). Rows
// 0..fetchedCount()-1 are the data set's rows held so far, in cursor order.
class PagedRows {
public:
    virtual int fetchedCount() const = 0;
    virtual bool canFetchMore() const = 0;
    virtual int fetchMore() = 0;  // the next rows; how many came
    // Only the rows whose name or number starts with the text; empty: every row.
    virtual void narrow(const std::string& text) = 0;

protected:
    ~PagedRows() = default;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class ClientDataSet {
public:
    ClientDataSet();
    virtual ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    std::string name;  // component name, used in error texts

    // --- structure
    // Field definitions used by createDataSet(); also kept as "persistent" labels,
    // visibility and text widths applied by name when data is loaded.
    std::vector<FieldDef>& fieldDefs();
    void addFieldDef(std::string name, FieldType type, int size = 0, std::string label = {},
                     bool visible = true);
    void createDataSet();  // opens an empty data set with fieldDefs()
    virtual void close();  // inactive; keeps fieldDefs
    bool active() const;
    DataSetState state() const;
    void emptyDataSet();  // removes every row, stays open

    // --- data in and out
    virtual void setData(const DataPacket& packet);  // opens on the packet, first row current
    DataPacket data() const;  // every row (ignores the filter)
    void loadFromFile(const std::string& path);  // packet file; error names the file
    void saveToFile(const std::string& path) const;

    // --- fields
    int fieldCount() const;
    Field& field(int index);
    Field& fieldByName(const std::string& name);  // EDataSetError naming the field and the data set
    Field* findField(const std::string& name);    // nullptr when absent
    std::vector<Field*> fields();

    // --- cursor (over the rows that pass the filter)
    virtual void first();
    virtual void next();
    virtual void prior();
    virtual void last();
    bool eof() const;
    bool bof() const;
    virtual int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;            // 1-based; 0 when empty
    virtual void setRecNo(int n);  // moves to the n-th visible row (1-based)
    // Value of a visible row without moving the cursor (grids).
    virtual Variant valueAt(int row, int fieldIndex) const;  // row 0-based
    std::string displayTextAt(int row, int fieldIndex) const;

    // --- editing
    void append();  // new row at the end, Insert state
    void insert();  // new row before the current one, Insert state
    void edit();    // on an empty data set: starts a new row (Insert state)
    void post();    // no-op in browse mode
    void cancel();  // no-op in browse mode
    void del();  // deletes the current row
    bool logChanges = true;  // kept for compatibility; no change log is replayed

    // --- filter
    // Language: field names, = <> < > <= >=, AND OR NOT, parentheses, quoted
    // texts ('' is one quote) and numbers. A bad text throws EFilterError.
    virtual void setFilter(const std::string& text);
    const std::string& filter() const;
    virtual void setFiltered(bool on);
    bool filtered() const;

    // --- locate: key fields separated by ';', one value per key (an array for several)
    virtual bool locate(const std::string& keyFields, const Variant& values,
                        LocateOptions options = {});

    // Rows fetched on demand; null for data sets that hold every row.
    virtual PagedRows* pagedRows() { return nullptr; }

    // --- events
    std::function<void(ClientDataSet&)> afterScroll;
    std::function<void(ClientDataSet&)> afterOpen;
    std::function<void(ClientDataSet&, Field*)> onDataChange;
    // Batch changes without firing afterScroll (like DisableControls).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

protected:
    // For subclasses that fetch their rows themselves. Both keep the fields,
    // the filter and its text, convert values to the fields' types and fire
    // no event. replaceRows puts the cursor on the first visible row;
    // appendRows adds rows after the last one and leaves the cursor alone.
    void replaceRows(std::vector<Row> rows);
    void appendRows(std::vector<Row> rows);
    // Called before the current row or the cursor's state is read, for
    // subclasses that fetch rows only when they are looked at.
    virtual void materialize() const {}
    int heldRowCount() const;  // every row held, filtered out or not
    const Row& heldRow(int index) const;  // in the order held

    struct Impl;
    std::unique_ptr<Impl> d_;
    friend class Field;
};

}  // namespace platform
