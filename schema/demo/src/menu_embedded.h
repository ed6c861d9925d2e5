#pragma once
// The reference host's demo menu (schema/host/demo-cardapio.sql) and demo
// cancellation reasons (schema/host/demo-motivos.sql), built in.
namespace schema::detail {
extern const char* const kDemoMenuScript;
extern const char* const kDemoReasonsScript;
}  // namespace schema::detail
