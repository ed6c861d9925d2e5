/*
 * Cuts a byte stream into lines that may arrive split over several reads. feed() carries the half
 * line, the overlong mark and the last CR from one call to the next, and finishLine() checks and
 * decodes a line once its end has come.
 */
#include "app/callerid/line_reader.h"

#include <QStringDecoder>
#include <algorithm>
#include <utility>

namespace callerid {

namespace {

bool isControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
}

}  // namespace

QStringList LineReader::feed(QByteArrayView bytes) {
    QStringList lines;
    for (char c : bytes) {
        // The LF may come in a later call than its CR, and must not give an extra empty line.
        const bool crlf = m_afterCR && c == '\n';
        m_afterCR = c == '\r';
        if (crlf) continue;
        if (c == '\r' || c == '\n') {
            finishLine(lines);
        } else if (m_overlong) {
            continue;
        } else if (m_line.size() >= m_maxLength) {
            m_overlong = true;
            m_line.clear();
        } else {
            m_line.append(c);
        }
    }
    return lines;
}

void LineReader::reset() {
    m_line.clear();
    m_overlong = false;
    m_afterCR = false;
}

void LineReader::finishLine(QStringList& lines) {
    const QByteArray line = std::exchange(m_line, {});
    if (std::exchange(m_overlong, false) || std::any_of(line.begin(), line.end(), isControl)) {
        ++m_dropped;
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() works lazily: the conversion to QString runs it, so hasError() means something only
    // after this line.
    QString text = utf8.decode(line);
    if (utf8.hasError()) {
        ++m_dropped;
        return;
    }
    lines.append(text);
}

}  // namespace callerid
