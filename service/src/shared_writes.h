#pragma once
// The toolkit that the writing functions of the data service share: the
// connection, the packet buffers and the fixed-width numbers of its rows.
#include <cstdint>
#include <string>

#include "platform/data/clientdataset.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/execution.h"
#include "service/rdmvendas.h"

namespace service::writes {

using platform::ClientDataSet;
using platform::DataPacket;
using platform::DateTime;
using platform::Variant;
using platform::db::Command;
using platform::db::Connection;
using platform::db::Engine;
using platform::db::Parameter;
using platform::db::Query;
using platform::db::Transaction;

// The data service's connection.
Connection& connection();

// Loads a packet handed in by a caller into a buffer. A missing packet
// (unassigned or null) leaves the buffer closed, so reading a field fails.
void loadBuffer(ClientDataSet& buffer, const Variant& packet);

// A field of the buffer's current row as text (empty on an empty buffer);
// fails naming the field when the buffer has no such field.
std::string fieldText(ClientDataSet& buffer, const std::string& field);

// A value read from a result column as a date-time, whether the engine hands
// it back as a date-time or as stored text.
DateTime asDateTime(const Variant& v);

// The delivery address of a tab, from an address buffer: the tab's columns
// (P_CDPAIS ... P_NRENDECONSCOMAN) from the buffer's fields.
service::Values tabAddress(ClientDataSet& address);

// The parameters that select one order: branch and order number.
service::Values orderKey(const std::string& filial, const std::string& pedido);

// A counter as a fixed-width text with leading zeros ("0000000008").
std::string zeroPadded(int64_t number, int width);

// Refuses lines for an order that does not exist. On the server its head is
// held against a cancel until the transaction ends.
void requireOrder(const std::string& filial, const std::string& pedido);

// Payment lines: every line of the order is removed, then the buffer's rows
// are written as lines "0000000001" upward.
void writePaymentLines(ClientDataSet& lines, const std::string& filial, const std::string& pedido,
                       const std::string& cliente, const std::string& consumidor,
                       const std::string& caixa);

}  // namespace service::writes
