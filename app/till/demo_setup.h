#pragma once
// First start: the embedded database with demo data and the demo till files
// (PARAMETROSQOR.CDS and Dados/Cadastros/*.cds) that the desk's start-up reads.
#include <functional>
#include <string>

#include "platform/db/database.h"

namespace app {

// step, total, text: called before each step.
using Progress = std::function<void(int step, int total, const std::string& text)>;

// Creates the schema and loads the demo data into an empty database.
void createDemoDatabase(platform::db::Connection& db, const Progress& progress);

// Writes the till files into programFolder from the demo data in db: the
// branch, store, till and client are the database's first ones.
void writeDemoTillFiles(platform::db::Connection& db, const std::string& programFolder,
                        const Progress& progress);

// Access code of item cancellation on the demo till (ctCancItemGen); the
// demo manager holds it, the demo attendant does not.
constexpr int kDemoCancelAccessCode = 1;

// The file names, relative to the program folder.
extern const char* const kParametrosFile;  // "PARAMETROSQOR.CDS"
std::string cachedFilePath(const std::string& programFolder, const std::string& name);

}  // namespace app
