#pragma once
// Texts in test failures as text. Every test file of this executable includes
// it, so that gtest's printer for QString is the same everywhere.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
