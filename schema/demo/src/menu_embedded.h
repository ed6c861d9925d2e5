#pragma once
// The reference host's demo menu (schema/host/demo-cardapio.sql), built in.
namespace schema::detail {
extern const char* const kDemoMenuScript;
}  // namespace schema::detail
