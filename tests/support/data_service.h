#pragma once
// The data service (rdmVendas) connected to a test's database for as long as
// this object lives. The service takes its connection string from the host's
// settings, whose first source is DESK_DB_URL; the variable is unset again at
// the end. Only for programs that link the service.
#include <cstdlib>
#include <string>

#include "service/rdmvendas.h"

namespace test_support {

class DataService {
public:
    explicit DataService(const std::string& connectionString) {
        ::setenv("DESK_DB_URL", connectionString.c_str(), 1);
        rdmVendas = new TrdmVendas();
        try {
            rdmVendas->MtsDataModuleActivate();
        } catch (...) {
            close();
            throw;
        }
    }
    ~DataService() { close(); }
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

private:
    static void close() {
        delete rdmVendas;
        rdmVendas = nullptr;
        ::unsetenv("DESK_DB_URL");
    }
};

}  // namespace test_support
