#pragma once
// Helpers shared by the client and the engine drivers; not part of the API.
#include <memory>
#include <string>

#include "platform/db/database.h"

namespace platform::db {

// The attendant's sentences of the failures that are not the statement's own.
namespace sentences {
inline constexpr const char* kServerUnreachable =
    "Não foi possível falar com o banco de dados central.";
inline constexpr const char* kServerSlow =
    "O banco de dados central demorou demais para responder; a operação foi cancelada.";
inline constexpr const char* kCommitUnknown =
    "A ligação com o banco de dados central caiu ao concluir a gravação; confira se ela foi "
    "feita antes de repetir.";
inline constexpr const char* kFileUnavailable = "Não foi possível abrir o arquivo do banco de dados.";
inline constexpr const char* kFileGone =
    "O arquivo do banco de dados foi apagado ou trocado com o programa aberto; nada foi gravado.";
inline constexpr const char* kFileBusy =
    "O banco de dados está ocupado com outra gravação; tente de novo.";
inline constexpr const char* kAll[] = {kServerUnreachable, kServerSlow, kCommitUnknown,
                                       kFileUnavailable,   kFileGone,   kFileBusy};
}  // namespace sentences

// Parameter and procedure names compare without regard to ASCII case.
bool sameName(const std::string& a, const std::string& b);
std::string upperAscii(std::string s);

// Locale-independent text of a value for the server ("1.5", never "1,5").
std::string numberText(double v);
std::string valueText(const Variant& v);

// The value of a parameter, in the form its kind binds it.
struct BoundValue {
    enum Kind { Null, Text, Integer, Real, DateTimeText } kind = Null;
    std::string text;  // Text and DateTimeText
    int64_t integer = 0;
    double real = 0;
};
BoundValue bindValue(const Parameter& p);

// The parameter of a statement placeholder, or nullptr (bound as null).
const Parameter* findParameter(const std::vector<Parameter>& params, const std::string& name);

// A name that can go into a statement unquoted ("name" or "schema.name").
bool isPlainIdentifier(const std::string& name, bool allowSchema);

std::unique_ptr<Driver> makeSqliteDriver();
std::unique_ptr<Driver> makePostgresDriver();

}  // namespace platform::db
