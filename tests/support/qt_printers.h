#pragma once
// Texts in test failures as text. A program includes it in every test file
// or in none, so that gtest's printer for QString is the same everywhere.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
