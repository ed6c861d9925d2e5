#pragma once
// Finds the caller's number in a line of a device's report with a regular
// expression from the settings: the group named "number", else the first
// group, else the whole match.
#include <QRegularExpression>
#include <QString>

namespace callerid {

class NumberPattern {
  public:
    explicit NumberPattern(const QString& pattern);

    bool isValid() const { return m_re.isValid(); }
    QString errorString() const { return m_re.errorString(); }
    // The number's text in `line`, empty when the line holds none.
    QString find(const QString& line) const;

  private:
    QRegularExpression m_re;
    int m_group = 0;
};

// Modem reports: "NMBR = 11987654321", "NMBR=...", "NMBR: (11) 98765-4321",
// alone or among DATE/TIME/NAME fields, in any case. The number must end at a
// blank or the line's end, so a number cut by noise does not match.
QString defaultModemPattern();
// Line input: the whole line is the number.
QString defaultLinePattern();

}  // namespace callerid
