#pragma once
// Splits a device's byte stream into text lines. Devices and peers send
// noise: a line holding a NUL or another control byte, or bytes that are not
// UTF-8, is dropped whole; a line longer than the limit is dropped up to its
// end; a half line waits for its end until reset(). CR, LF and CR LF end a
// line; empty lines are kept (the exchange protocol ends a block with one).
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace callerid {

class LineReader {
  public:
    explicit LineReader(qsizetype maxLength) : m_maxLength(maxLength) {}

    QStringList feed(QByteArrayView bytes);  // the lines completed by `bytes`, in order
    void reset();                            // forgets a half line (a new connection)
    qsizetype droppedLines() const { return m_dropped; }

  private:
    void finishLine(QStringList& lines);

    qsizetype m_maxLength;
    QByteArray m_line;
    bool m_overlong = false;
    bool m_afterCR = false;
    qsizetype m_dropped = 0;
};

}  // namespace callerid
