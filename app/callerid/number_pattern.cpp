/*
 * Turns a pattern from the settings into a rule for picking the number: the constructor chooses
 * the group once, and find() reads it from the first match.
 */
#include "app/callerid/number_pattern.h"

namespace callerid {

NumberPattern::NumberPattern(const QString& pattern)
    : m_re(pattern, QRegularExpression::CaseInsensitiveOption) {
    if (!m_re.isValid()) return;
    // -1 stands for the named group, 1 for the first and 0 for the whole match: "tel (\d+)" gives
    // 1, "\d{8,}" gives 0.
    if (m_re.namedCaptureGroups().contains(QStringLiteral("number")))
        m_group = -1;
    else if (m_re.captureCount() > 0)
        m_group = 1;
}

QString NumberPattern::find(const QString& line) const {
    if (!m_re.isValid()) return {};
    const QRegularExpressionMatch match = m_re.match(line);
    if (!match.hasMatch()) return {};
    return m_group < 0 ? match.captured(QStringLiteral("number")) : match.captured(m_group);
}

QString defaultModemPattern() {
    return QStringLiteral(
        R"((?<![A-Z_])(?:NMBR|CALLER NUMBER)\s*[=:]\s*(?<number>\+?[\d(][\d() .-]*\d)(?=\s|$))");
}

QString defaultLinePattern() {
    return QStringLiteral(R"(^\s*(?<number>\+?[\d(][\d() .-]*\d)\s*$)");
}

}  // namespace callerid
