// In-memory data set: rows, a cursor over the rows that pass the filter,
// editing through a one-row buffer, locate and events.
#include "platform/data/clientdataset.h"

#include <algorithm>
#include <optional>

#include "platform/data/filter.h"
#include "platform/data/packetfile.h"
#include "platform/data/utf8.h"

namespace platform {

namespace {

// One Field object per distinct name ever opened, so that pointers and hooks
// that callers keep survive a reload of the data.
struct FieldEntry {
    // Held by pointer so that the Field keeps its address when store grows or is reordered by a
    // vector reallocation; callers may keep that address.
    std::unique_ptr<Field> field;
    std::string name;
    // An optional tells "never set by code" from "set to an empty text", and both outcomes matter
    // when open() decides which label wins.
    std::optional<std::string> label;  // set by code: wins over packets and fieldDefs
    std::optional<bool> visible;
};

}  // namespace

// The whole state of a data set. rows holds the data, visible holds ascending indices into rows,
// and cur is a position in visible, so reading the current row takes two steps:
// rows[visible[cur]]. Code that adds or removes a row must adjust the indices in visible and then
// cur, or the cursor points at a different row.
struct ClientDataSet::Impl {
    explicit Impl(ClientDataSet* owner) : self(owner) {}

    ClientDataSet* self;
    std::vector<FieldDef> declared;
    std::vector<FieldEntry> store;
    std::vector<FieldDef> defs;       // open fields, with their current labels
    std::vector<size_t> activeEntry;  // open field index -> store index
    std::vector<Row> rows;
    std::vector<size_t> visible;  // rows that pass the filter, in order
    int cur = -1;                 // position in visible
    bool bof = true;
    bool eof = true;
    DataSetState state = DataSetState::Inactive;
    // Holds the row being edited or inserted. Nothing reaches rows until post(), so dropping the
    // buffer is enough to cancel.
    Row buffer;
    // An index into rows, not into visible, because the new row has to find its place among the
    // filtered-out rows too.
    size_t insertAt = 0;
    int peekRow = -1;  // a visible row read instead of the current one (grid display texts)

    std::string filterText;
    bool filtered = false;
    // Null while no filter applies, and passes() then lets all rows through. It is parsed against
    // the open fields, so it has to be renewed when those change.
    std::shared_ptr<const FilterExpression> filterExpr;

    // A counter, so disableControls() calls can be nested; events flow again when it is back at 0.
    int disabled = 0;
    bool changedWhileDisabled = false;

    std::string dataSetName() const { return self->name.empty() ? "(unnamed)" : self->name; }

    [[noreturn]] void fail(const std::string& what) const {
        throw EDataSetError("Data set '" + dataSetName() + "': " + what);
    }

    void requireActive() const {
        if (state == DataSetState::Inactive) fail("the data set is not open");
    }

    // Returns the position in defs, or -1 when no name matches. Case is ignored. The definitions
    // outlive close(), so names still resolve on a closed set.
    int findField(const std::string& fieldName) const {
        for (size_t i = 0; i < defs.size(); ++i)
            if (utf8::equalsIgnoreCase(defs[i].name, fieldName)) return static_cast<int>(i);
        return -1;
    }

    // --- events
    void scrolled() {
        // While controls are disabled neither hook runs; only the fact that something changed is
        // remembered. afterScroll is not made up for later, enableControls() sends a single data
        // change instead.
        if (disabled > 0) {
            changedWhileDisabled = true;
            return;
        }
        if (self->afterScroll) self->afterScroll(*self);
        dataChanged(nullptr);
    }
    // A null field means that the whole set may have changed; a field means that just its value in
    // the edit buffer did.
    void dataChanged(Field* f) {
        if (disabled > 0) {
            changedWhileDisabled = true;
            return;
        }
        if (self->onDataChange) self->onDataChange(*self, f);
    }

    // --- rows
    bool passes(const Row& r) const { return !filtered || !filterExpr || evaluateFilter(*filterExpr, r); }

    // Filling from front to back keeps visible ascending, which the binary searches in post() rely
    // on. cur is not adjusted here, so callers follow up with moveToFirst().
    void rebuildVisible() {
        visible.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            if (passes(rows[i])) visible.push_back(i);
    }

    const Row* currentRow() const {
        // The peeked row comes before the edit buffer; otherwise a display hook asked about
        // another row during an edit would read the buffer.
        if (peekRow >= 0) return &rows[visible[static_cast<size_t>(peekRow)]];
        if (state == DataSetState::Edit || state == DataSetState::Insert) return &buffer;
        // Null means that there is no row to read, and Field::value() turns it into a null value.
        if (cur < 0 || static_cast<size_t>(cur) >= visible.size()) return nullptr;
        return &rows[visible[static_cast<size_t>(cur)]];
    }

    void moveToFirst() {
        // On an empty set cur is -1 and both bof and eof are true; with rows eof is false, so a
        // loop testing eof runs at least once.
        cur = visible.empty() ? -1 : 0;
        bof = true;
        eof = visible.empty();
    }

    // Parses the filter text for the given fields; null when no filtering applies.
    std::shared_ptr<const FilterExpression> parseFor(const std::vector<FieldDef>& fields) const {
        if (!filtered) return nullptr;
        return parseFilter(filterText, fields);
    }

    // Navigation and structure changes post a pending edit first, like a grid would.
    void checkBrowse() {
        if (state == DataSetState::Edit || state == DataSetState::Insert) post();
    }

    void post();
    // Drops the buffer without raising an event; callers that need to notify do it themselves once
    // their own changes are complete.
    void cancelEdit() {
        if (state == DataSetState::Edit || state == DataSetState::Insert) {
            state = DataSetState::Browse;
            buffer.clear();
        }
    }

    Variant convert(size_t index, const Variant& v, bool checkSize) const;
    void open(std::vector<FieldDef> fields, std::vector<Row> newRows);
};

// --- conversion -------------------------------------------------------------

Variant ClientDataSet::Impl::convert(size_t index, const Variant& v, bool checkSize) const {
    // checkSize is true only for values written through Field::setValue(). Loaded rows and locate
    // keys pass false, so a long text is kept as it is there.
    const FieldDef& def = defs[index];
    // Unassigned and null both become null, so stored rows hold a single kind of empty value.
    if (v.isEmpty()) return Variant::null();
    try {
        switch (def.type) {
            case FieldType::String: {
                Variant out = v.isText() ? v : Variant(v.asString());
                if (checkSize && def.size > 0) {
                    // Counted in characters, not bytes: "São" has length 3 although it takes 4
                    // bytes, so it fits a field of size 3.
                    const size_t len = utf8::length(out.asString());
                    if (len > static_cast<size_t>(def.size))
                        fail("value too long for field '" + def.name + "' (" + std::to_string(len) +
                             " characters, at most " + std::to_string(def.size) + ")");
                }
                return out;
            }
            case FieldType::Integer:
                return v.type() == VarType::Integer ? v : Variant(v.asInteger());
            case FieldType::Float:
                return v.type() == VarType::Real ? v : Variant(v.asFloat());
            case FieldType::Boolean: return v.isBoolean() ? v : Variant(v.asBoolean());
            case FieldType::DateTime: return v.isDateTime() ? v : Variant(v.asDateTime());
        }
    } catch (const EConvertError& e) {
        // The conversion error knows just the offending value; the field and data set names are
        // added here, and the type stays EConvertError so that locate() can still catch it.
        throw EConvertError(std::string(e.what()) + " (field '" + def.name + "' of data set '" +
                            dataSetName() + "')");
    }
    return v;
}

void ClientDataSet::Impl::open(std::vector<FieldDef> fields, std::vector<Row> newRows) {
    // Labels and visibility: set by code, else declared in fieldDefs, else the packet's.
    // A declared text width replaces the packet's (rows already loaded are not cut).
    for (FieldDef& f : fields) {
        for (const FieldDef& d : declared) {
            if (utf8::equalsIgnoreCase(d.name, f.name)) {
                // The declared label is taken even when it is empty. Field::displayLabel() then
                // shows the field name, not the packet's label.
                f.displayLabel = d.displayLabel;
                f.visible = d.visible;
                if (f.type == FieldType::String && d.type == FieldType::String && d.size > 0)
                    f.size = d.size;
                break;
            }
        }
    }
    auto filter = parseFor(fields);  // a filter that no longer fits fails before any change

    // convert() looks up types in defs, so the new definitions must be in place before the rows
    // are converted. The old ones are kept aside for the failure path.
    std::vector<FieldDef> oldDefs = std::move(defs);
    defs = std::move(fields);
    // Values of the wrong kind are converted once here so that reads and filters see the field's type.
    try {
        for (size_t r = 0; r < newRows.size(); ++r) {
            Row& row = newRows[r];
            // Short rows are filled up with nulls and surplus values are cut off, so a field index
            // below defs.size() is valid in any stored row.
            row.resize(defs.size(), Variant::null());
            for (size_t i = 0; i < defs.size(); ++i) row[i] = convert(i, row[i], false);
        }
    } catch (...) {
        // rows, visible and the Field objects have not been touched yet, so putting defs back
        // restores a consistent set.
        defs = std::move(oldDefs);
        throw;
    }

    std::vector<size_t> entries;
    for (FieldDef& f : defs) {
        // Looks for the Field from an earlier open by name, ignoring case. Reusing it keeps hooks
        // and pointers alive; a new one is made just for a name not met before.
        size_t e = 0;
        while (e < store.size() && !utf8::equalsIgnoreCase(store[e].name, f.name)) ++e;
        if (e == store.size()) {
            FieldEntry entry;
            entry.name = f.name;
            entry.field.reset(new Field(self, 0));
            store.push_back(std::move(entry));
        }
        // Applied after the values from fieldDefs, which is what gives a label or visibility set
        // by code the last word.
        if (store[e].label) f.displayLabel = *store[e].label;
        if (store[e].visible) f.visible = *store[e].visible;
        // The Field is pointed at its new position. If "name" was field 1 and the new data lists
        // it first, entries is still empty here and index_ becomes 0.
        store[e].field->index_ = static_cast<int>(entries.size());
        entries.push_back(e);
    }
    activeEntry = std::move(entries);
    rows = std::move(newRows);
    filterExpr = std::move(filter);
    state = DataSetState::Browse;
    buffer.clear();
    rebuildVisible();
    moveToFirst();
    // Runs before afterScroll and onDataChange, with the cursor already on the first row, and is
    // not held back by disableControls().
    if (self->afterOpen) self->afterOpen(*self);
    // With no row there is nothing to scroll to, so an empty set reports a data change without
    // calling afterScroll.
    if (cur >= 0) scrolled();
    else dataChanged(nullptr);
}

void ClientDataSet::Impl::post() {
    if (state == DataSetState::Edit) {
        // cur is valid in Edit state because edit() turns to insert() when there is no current
        // row.
        const size_t r = visible[static_cast<size_t>(cur)];
        rows[r] = std::move(buffer);
        state = DataSetState::Browse;
        buffer.clear();
        // The edit may have changed a value that the filter tests. With visible {0,2,5} and cur 1,
        // row 2 leaving gives {0,5} and the cursor now stands on row 5.
        if (!passes(rows[r])) {
            // The row left the filter: the cursor stays at its place, on the next row.
            visible.erase(visible.begin() + cur);
            if (visible.empty()) {
                cur = -1;
                bof = eof = true;
            } else if (static_cast<size_t>(cur) >= visible.size()) {
                // The last visible row left, so there is no next one. With visible {0,2,5} and cur
                // 2 the result is {0,2} and cur 1.
                cur = static_cast<int>(visible.size()) - 1;
            }
        }
    } else if (state == DataSetState::Insert) {
        const size_t at = insertAt;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(buffer));
        state = DataSetState::Browse;
        buffer.clear();
        // Rows from the insert position on moved up by one in rows. Inserting at 2 turns visible
        // {0,2,5} into {0,3,6}. This must precede the search for the new row's place.
        for (size_t& v : visible)
            if (v >= at) ++v;
        if (passes(rows[at])) {
            // Finds the place that keeps visible ascending. For {0,3,6} and row 2 it is position
            // 1, so visible becomes {0,2,3,6} and cur 1 is the new row.
            auto pos = std::lower_bound(visible.begin(), visible.end(), at);
            cur = static_cast<int>(pos - visible.begin());
            visible.insert(pos, at);
        } else if (visible.empty()) {
            cur = -1;
        } else {
            // The new row is stored but hidden by the filter. The cursor goes to the next visible
            // row after it, or to the last one when none follows.
            auto pos = std::lower_bound(visible.begin(), visible.end(), at);
            cur = std::min(static_cast<int>(pos - visible.begin()), static_cast<int>(visible.size()) - 1);
        }
        bof = eof = visible.empty();
    } else {
        return;
    }
    dataChanged(nullptr);
}

// --- Field ------------------------------------------------------------------

Field::Field(ClientDataSet* owner, int index) : owner_(owner), index_(index) {}

const std::string& Field::fieldName() const { return owner_->d_->defs[static_cast<size_t>(index_)].name; }
FieldType Field::dataType() const { return owner_->d_->defs[static_cast<size_t>(index_)].type; }
int Field::size() const { return owner_->d_->defs[static_cast<size_t>(index_)].size; }
int Field::index() const { return index_; }

const std::string& Field::displayLabel() const {
    const FieldDef& d = owner_->d_->defs[static_cast<size_t>(index_)];
    return d.displayLabel.empty() ? d.name : d.displayLabel;
}

void Field::setDisplayLabel(std::string label) {
    auto& d = *owner_->d_;
    // Written twice on purpose: the store entry carries the label over to the next open(), while
    // defs is what reads and data() use now. The text is copied first because the next line moves
    // it.
    d.store[d.activeEntry[static_cast<size_t>(index_)]].label = label;
    d.defs[static_cast<size_t>(index_)].displayLabel = std::move(label);
    d.dataChanged(nullptr);
}

bool Field::visible() const { return owner_->d_->defs[static_cast<size_t>(index_)].visible; }

void Field::setVisible(bool v) {
    auto& d = *owner_->d_;
    d.store[d.activeEntry[static_cast<size_t>(index_)]].visible = v;
    d.defs[static_cast<size_t>(index_)].visible = v;
    d.dataChanged(nullptr);
}

Variant Field::value() const {
    owner_->materialize();
    const Row* r = owner_->d_->currentRow();
    // Without a current row, as in an empty or closed set, the value is null, so the typed readers
    // below give "", 0 or false.
    if (!r || static_cast<size_t>(index_) >= r->size()) return Variant::null();
    return (*r)[static_cast<size_t>(index_)];
}

bool Field::isNull() const { return value().isEmpty(); }
std::string Field::asString() const { return value().asString(); }
double Field::asFloat() const { return value().asFloat(); }
int64_t Field::asInteger() const { return value().asInteger(); }
bool Field::asBoolean() const { return value().asBoolean(); }
DateTime Field::asDateTime() const { return value().asDateTime(); }

void Field::setValue(const Variant& v) {
    auto& d = *owner_->d_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        d.fail("cannot write field '" + fieldName() + "': not in edit or insert mode");
    // Converted before the buffer is touched, so a value that cannot be read or is too long leaves
    // the field with its previous content.
    Variant converted = d.convert(static_cast<size_t>(index_), v, true);
    d.buffer[static_cast<size_t>(index_)] = std::move(converted);
    d.dataChanged(this);
}

std::string Field::displayText() const {
    if (onGetText) return onGetText(*this, true);
    return asString();
}

// --- ClientDataSet ----------------------------------------------------------

ClientDataSet::ClientDataSet() : d_(std::make_unique<Impl>(this)) {}
ClientDataSet::~ClientDataSet() = default;

std::vector<FieldDef>& ClientDataSet::fieldDefs() { return d_->declared; }

void ClientDataSet::addFieldDef(std::string fieldName, FieldType type, int size, std::string label,
                                bool visible) {
    // Only extends the declared list; an open data set takes no notice until the next open.
    d_->declared.push_back(FieldDef{std::move(fieldName), type, size, std::move(label), visible});
}

void ClientDataSet::createDataSet() {
    if (d_->declared.empty()) d_->fail("no field definitions to create the data set from");
    for (size_t i = 0; i < d_->declared.size(); ++i) {
        if (d_->declared[i].name.empty()) d_->fail("a field definition has no name");
        // Names are compared without case, as in findField(), which would otherwise find just the
        // first of "Code" and "CODE".
        for (size_t j = 0; j < i; ++j)
            if (utf8::equalsIgnoreCase(d_->declared[i].name, d_->declared[j].name))
                d_->fail("field '" + d_->declared[i].name + "' is defined twice");
    }
    // A pending edit is dropped, not posted, since the rows it belongs to are about to be replaced
    // by an empty set.
    d_->cancelEdit();
    d_->open(d_->declared, {});
}

void ClientDataSet::close() {
    // Closing twice is harmless and raises no second event. Definitions and Field objects are
    // kept, so their names and labels can still be read afterwards.
    if (d_->state == DataSetState::Inactive) return;
    d_->cancelEdit();
    d_->state = DataSetState::Inactive;
    d_->rows.clear();
    d_->visible.clear();
    d_->cur = -1;
    d_->bof = d_->eof = true;
    // The filter text and the filtered flag stay; open() parses the text again for the fields it
    // then gets.
    d_->filterExpr.reset();
    d_->dataChanged(nullptr);
}

bool ClientDataSet::active() const { return d_->state != DataSetState::Inactive; }
DataSetState ClientDataSet::state() const { return d_->state; }

void ClientDataSet::emptyDataSet() {
    d_->requireActive();
    d_->cancelEdit();
    d_->rows.clear();
    d_->visible.clear();
    d_->moveToFirst();
    d_->dataChanged(nullptr);
}

void ClientDataSet::setData(const DataPacket& packet) {
    // An unposted edit is lost here, even when open() then rejects the packet.
    d_->cancelEdit();
    d_->open(packet.fields(), packet.rows());
}

DataPacket ClientDataSet::data() const {
    materialize();
    // Includes rows hidden by the filter and the current labels and visibility. A row still in the
    // edit buffer is not included until it is posted.
    return DataPacket(d_->defs, d_->rows);
}

void ClientDataSet::loadFromFile(const std::string& path) { setData(loadPacketFile(path)); }

void ClientDataSet::saveToFile(const std::string& path) const {
    d_->requireActive();
    savePacketFile(path, data());
}

int ClientDataSet::fieldCount() const { return static_cast<int>(d_->defs.size()); }

Field& ClientDataSet::field(int index) {
    if (index < 0 || index >= fieldCount())
        d_->fail("field index " + std::to_string(index) + " out of range");
    // defs and activeEntry run in parallel, so one range check covers both lookups.
    return *d_->store[d_->activeEntry[static_cast<size_t>(index)]].field;
}

Field& ClientDataSet::fieldByName(const std::string& fieldName) {
    int i = d_->findField(fieldName);
    if (i < 0) d_->fail("field '" + fieldName + "' not found");
    return field(i);
}

Field* ClientDataSet::findField(const std::string& fieldName) {
    int i = d_->findField(fieldName);
    return i < 0 ? nullptr : &field(i);
}

std::vector<Field*> ClientDataSet::fields() {
    std::vector<Field*> out;
    for (size_t e : d_->activeEntry) out.push_back(d_->store[e].field.get());
    return out;
}

// --- cursor

void ClientDataSet::first() {
    d_->checkBrowse();
    d_->moveToFirst();
    if (d_->cur >= 0) d_->scrolled();
}

void ClientDataSet::last() {
    d_->checkBrowse();
    const int n = static_cast<int>(d_->visible.size());
    // Gives -1 for an empty set, which matches the "no current row" value used elsewhere.
    d_->cur = n - 1;
    d_->eof = true;
    d_->bof = n == 0;
    if (d_->cur >= 0) d_->scrolled();
}

void ClientDataSet::next() {
    d_->checkBrowse();
    const int n = static_cast<int>(d_->visible.size());
    if (d_->cur + 1 < n) {
        ++d_->cur;
        d_->bof = d_->eof = false;
        d_->scrolled();
    } else {
        // eof is set by trying to step past the last row, not by reaching it, and the cursor stays
        // there. With three rows the third next() sets it, so a loop until eof handles the last
        // row too.
        d_->eof = true;
    }
}

void ClientDataSet::prior() {
    materialize();
    d_->checkBrowse();
    if (d_->cur > 0) {
        --d_->cur;
        d_->bof = d_->eof = false;
        d_->scrolled();
    } else {
        // The mirror of next(): bof is set by a step before the first row and the cursor does not
        // move.
        d_->bof = true;
    }
}

bool ClientDataSet::eof() const {
    materialize();
    return d_->eof;
}
bool ClientDataSet::bof() const {
    materialize();
    return d_->bof;
}
// Counts the rows that pass the filter; heldRowCount() counts them all.
int ClientDataSet::recordCount() const { return static_cast<int>(d_->visible.size()); }
int ClientDataSet::recNo() const {
    materialize();
    // Counts from 1 for callers; without a current row cur is -1 and the result is 0.
    return d_->cur + 1;
}

void ClientDataSet::setRecNo(int n) {
    d_->checkBrowse();
    const int count = static_cast<int>(d_->visible.size());
    if (count == 0) return;
    // Out-of-range numbers go to the nearest end: with 5 rows, 9 gives position 4 and 0 gives
    // position 0.
    const int target = std::clamp(n, 1, count) - 1;
    // Staying on the same row raises no event and leaves bof and eof as they are.
    if (target == d_->cur) return;
    d_->cur = target;
    d_->bof = d_->eof = false;
    d_->scrolled();
}

Variant ClientDataSet::valueAt(int row, int fieldIndex) const {
    if (row < 0 || static_cast<size_t>(row) >= d_->visible.size() || fieldIndex < 0 ||
        fieldIndex >= fieldCount())
        d_->fail("cell (" + std::to_string(row) + ", " + std::to_string(fieldIndex) + ") out of range");
    // The row being edited shows its unposted values. In Insert state the new row has no position
    // in visible yet, so this function cannot return it.
    if (row == d_->cur && d_->state == DataSetState::Edit)
        return d_->buffer[static_cast<size_t>(fieldIndex)];
    return d_->rows[d_->visible[static_cast<size_t>(row)]][static_cast<size_t>(fieldIndex)];
}

std::string ClientDataSet::displayTextAt(int row, int fieldIndex) const {
    Variant v = valueAt(row, fieldIndex);  // checks the range
    const Field& f = *d_->store[d_->activeEntry[static_cast<size_t>(fieldIndex)]].field;
    if (!f.onGetText) return v.asString();
    // The hook reads the current row; make the asked row current for its call only.
    const bool editingThisRow = row == d_->cur && d_->state == DataSetState::Edit;
    // The destructor puts the old value back even when the hook throws, and saving it, not
    // assuming -1, lets a hook call displayTextAt() itself.
    struct Restore {
        int& slot;
        int old;
        ~Restore() { slot = old; }
    } restore{d_->peekRow, d_->peekRow};
    if (!editingThisRow) d_->peekRow = row;
    return f.onGetText(f, true);
}

// --- editing

void ClientDataSet::append() {
    d_->requireActive();
    d_->checkBrowse();
    // The buffer must be complete before the state changes to Insert, because from then on
    // currentRow() hands it to the hooks that scrolled() calls.
    d_->buffer.assign(d_->defs.size(), Variant::null());
    // Read after checkBrowse(), which may just have posted another new row. cur is left alone, so
    // cancel() returns to the row that was current before.
    d_->insertAt = d_->rows.size();
    d_->state = DataSetState::Insert;
    d_->scrolled();
}

void ClientDataSet::insert() {
    d_->requireActive();
    d_->checkBrowse();
    d_->buffer.assign(d_->defs.size(), Variant::null());
    // The new row goes in front of the current one, at that row's index in rows. Without a current
    // row it goes to the end, behind rows the filter may hide.
    d_->insertAt = d_->cur >= 0 ? d_->visible[static_cast<size_t>(d_->cur)] : d_->rows.size();
    d_->state = DataSetState::Insert;
    d_->scrolled();
}

void ClientDataSet::edit() {
    d_->requireActive();
    if (d_->state == DataSetState::Edit || d_->state == DataSetState::Insert) return;
    if (d_->cur < 0) {
        // Editing an empty data set starts a new row: there is no row to edit.
        insert();
        return;
    }
    // A copy, so the stored row keeps its old values until post() replaces it.
    d_->buffer = d_->rows[d_->visible[static_cast<size_t>(d_->cur)]];
    d_->state = DataSetState::Edit;
    d_->dataChanged(nullptr);
}

void ClientDataSet::post() {
    d_->requireActive();
    d_->post();  // nothing to do in browse mode
}

void ClientDataSet::cancel() {
    // Noted first because cancelEdit() resets the state. Leaving an insert changes the current row
    // back to the earlier one and counts as a scroll; leaving an edit stays on the same row.
    const bool wasInsert = d_->state == DataSetState::Insert;
    if (d_->state != DataSetState::Edit && !wasInsert) return;
    d_->cancelEdit();
    if (wasInsert && d_->cur >= 0) d_->scrolled();
    else d_->dataChanged(nullptr);
}

void ClientDataSet::del() {
    d_->requireActive();
    if (d_->state == DataSetState::Insert) {
        // The new row was never stored, so deleting it means no more than cancelling the insert.
        cancel();
        return;
    }
    // Pending changes are dropped instead of posted: posting could move the row out of the filter,
    // and the cursor would then delete its neighbour.
    d_->cancelEdit();
    if (d_->cur < 0) d_->fail("cannot delete: the data set is empty");
    // Takes the row index before visible is changed. Deleting at cur 1 in {0,2,5} removes row 2,
    // leaves {0,5}, and the loop below corrects this to {0,4}.
    const size_t r = d_->visible[static_cast<size_t>(d_->cur)];
    d_->rows.erase(d_->rows.begin() + static_cast<std::ptrdiff_t>(r));
    d_->visible.erase(d_->visible.begin() + d_->cur);
    for (size_t& v : d_->visible)
        if (v > r) --v;
    // The cursor stays at its place, now on the next row; past the last row it
    // falls back to the new last row with eof set, so "while not eof: delete" ends.
    const int n = static_cast<int>(d_->visible.size());
    d_->bof = false;
    d_->eof = false;
    if (n == 0) {
        d_->cur = -1;
        d_->bof = d_->eof = true;
    } else if (d_->cur >= n) {
        d_->cur = n - 1;
        d_->eof = true;
    }
    if (d_->cur >= 0) d_->scrolled();
    else d_->dataChanged(nullptr);
}

// --- filter

void ClientDataSet::setFilter(const std::string& text) {
    if (d_->filtered && active()) {
        d_->checkBrowse();
        // Parsed before anything is stored, so a text that fails leaves the former filter working.
        auto expr = parseFilter(text, d_->defs);
        d_->filterText = text;
        d_->filterExpr = std::move(expr);
        d_->rebuildVisible();
        d_->moveToFirst();
        if (d_->cur >= 0) d_->scrolled();
        else d_->dataChanged(nullptr);
    } else {
        // With filtering off or the set closed the text is not checked here; an error in it shows
        // when setFiltered(true) or the next open parses it.
        d_->filterText = text;
        d_->filterExpr.reset();
    }
}

const std::string& ClientDataSet::filter() const { return d_->filterText; }

void ClientDataSet::setFiltered(bool on) {
    if (on == d_->filtered) return;
    // On a closed set there are no fields to parse against, so the flag is all that changes and
    // open() does the rest.
    if (!active()) {
        d_->filtered = on;
        return;
    }
    d_->checkBrowse();
    if (on) d_->filterExpr = parseFilter(d_->filterText, d_->defs);  // a bad text leaves it off
    else d_->filterExpr.reset();
    d_->filtered = on;
    // Must come after the flag is set, since passes() reads both the flag and the expression.
    d_->rebuildVisible();
    d_->moveToFirst();
    if (d_->cur >= 0) d_->scrolled();
    else d_->dataChanged(nullptr);
}

bool ClientDataSet::filtered() const { return d_->filtered; }

// --- locate

bool ClientDataSet::locate(const std::string& keyFields, const Variant& values, LocateOptions options) {
    d_->requireActive();
    d_->checkBrowse();
    std::vector<int> keys;
    size_t start = 0;
    // The test is <= so that the part after the last semicolon is read as well. For "id;" the
    // second round starts at 3, finds an empty key and skips it; start then becomes 4 and the loop
    // ends.
    while (start <= keyFields.size()) {
        size_t end = keyFields.find(';', start);
        if (end == std::string::npos) end = keyFields.size();
        std::string key = keyFields.substr(start, end - start);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        if (!key.empty()) {
            int i = d_->findField(key);
            if (i < 0) d_->fail("field '" + key + "' not found");
            keys.push_back(i);
        }
        start = end + 1;
    }
    if (keys.empty()) d_->fail("locate needs at least one key field");

    std::vector<Variant> wanted;
    if (keys.size() == 1) {
        // A single key takes either a plain value or an array of one, which is unwrapped.
        wanted.push_back(values.isArray() && values.asArray().size() == 1 ? values.asArray()[0] : values);
    } else {
        if (!values.isArray() || values.asArray().size() != keys.size())
            d_->fail("locate on " + std::to_string(keys.size()) + " key fields needs as many values");
        wanted = values.asArray();
    }

    // Key values are read as each field's type once; one that cannot be read matches nothing.
    struct Key {
        int field;
        Variant value;
        std::string text;  // for text fields, folded when case-insensitive
        bool empty;
        bool impossible = false;
    };
    std::vector<Key> prepared;
    for (size_t k = 0; k < keys.size(); ++k) {
        Key key{keys[k], {}, {}, wanted[k].isEmpty()};
        if (!key.empty) {
            try {
                // The size check is off: a key longer than the field is not an error, it simply
                // has to be compared like any other.
                key.value = d_->convert(static_cast<size_t>(keys[k]), wanted[k], false);
            } catch (const EConvertError&) {
                key.impossible = true;
            }
            if (!key.impossible && d_->defs[static_cast<size_t>(keys[k])].type == FieldType::String) {
                key.text = key.value.asString();
                // The key is folded once here; matches() folds the row's text in the same way
                // before comparing.
                if (options.caseInsensitive) key.text = utf8::toLower(key.text);
            }
        }
        prepared.push_back(std::move(key));
    }

    auto matches = [&](const Row& row) {
        for (const Key& key : prepared) {
            const Variant& v = row[static_cast<size_t>(key.field)];
            if (key.impossible) return false;
            if (key.empty) {
                // An empty key finds nulls and also empty texts, so a blank text field is found
                // whichever way it was stored.
                if (!(v.isEmpty() || (v.isText() && v.asString().empty()))) return false;
                continue;
            }
            if (v.isEmpty()) return false;
            if (d_->defs[static_cast<size_t>(key.field)].type == FieldType::String) {
                std::string s = v.asString();
                if (options.caseInsensitive) s = utf8::toLower(s);
                // For a partial key the row's text must begin with it: "Mar" finds "Maria" but not
                // "Ma". Otherwise the whole text must be equal.
                if (options.partialKey ? s.compare(0, key.text.size(), key.text) != 0 || s.size() < key.text.size()
                                       : s != key.text)
                    return false;
            } else if (!(v == key.value)) {
                return false;
            }
        }
        return true;
    };

    // Searches from the first visible row, whatever the cursor position, and stops at the first
    // match. Rows hidden by the filter are not found.
    for (size_t i = 0; i < d_->visible.size(); ++i) {
        if (matches(d_->rows[d_->visible[i]])) {
            d_->cur = static_cast<int>(i);
            d_->bof = d_->eof = false;
            d_->scrolled();
            return true;
        }
    }
    // Without a match the cursor stays and no scroll is reported, though a pending edit has
    // already been posted above.
    return false;
}

// --- rows fetched by subclasses

void ClientDataSet::replaceRows(std::vector<Row> newRows) {
    d_->requireActive();
    d_->cancelEdit();
    // All new rows are converted before the old ones are replaced, so a value that cannot be
    // converted leaves the held rows in place.
    for (Row& row : newRows) {
        row.resize(d_->defs.size(), Variant::null());
        for (size_t i = 0; i < d_->defs.size(); ++i) row[i] = d_->convert(i, row[i], false);
    }
    d_->rows = std::move(newRows);
    d_->rebuildVisible();
    // No hook is called from here; a subclass that wants listeners to know has to notify them
    // itself.
    d_->moveToFirst();
}

void ClientDataSet::appendRows(std::vector<Row> newRows) {
    d_->requireActive();
    for (Row& row : newRows) {
        row.resize(d_->defs.size(), Variant::null());
        for (size_t i = 0; i < d_->defs.size(); ++i) row[i] = d_->convert(i, row[i], false);
        d_->rows.push_back(std::move(row));
        // The new index is higher than those already in visible, so adding it at the end keeps the
        // order without a rebuild.
        if (d_->passes(d_->rows.back())) d_->visible.push_back(d_->rows.size() - 1);
    }
    if (d_->cur < 0) d_->moveToFirst();  // an empty set that got rows shows the first
}

int ClientDataSet::heldRowCount() const { return static_cast<int>(d_->rows.size()); }

const Row& ClientDataSet::heldRow(int index) const {
    // Counts over all held rows, hidden ones included, unlike valueAt(), whose row is a position
    // among the visible ones.
    if (index < 0 || index >= heldRowCount()) d_->fail("row " + std::to_string(index) + " out of range");
    return d_->rows[static_cast<size_t>(index)];
}

// --- events

void ClientDataSet::disableControls() { ++d_->disabled; }

void ClientDataSet::enableControls() {
    // A call without a matching disableControls() is ignored, so the counter cannot go below 0.
    if (d_->disabled == 0) return;
    if (--d_->disabled == 0 && d_->changedWhileDisabled) {
        // Cleared before the hook runs, so changes made under a new disableControls() inside the
        // hook are recorded afresh. However many changes were held back, listeners get one
        // notification.
        d_->changedWhileDisabled = false;
        d_->dataChanged(nullptr);
    }
}

bool ClientDataSet::controlsDisabled() const { return d_->disabled > 0; }

}  // namespace platform
