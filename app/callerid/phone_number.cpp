/*
 * Reduces a reported number to bare digits, the form that displayPhone() and callNotice() then lay
 * out for the till.
 */
#include "app/callerid/phone_number.h"

namespace callerid {

namespace {

constexpr qsizetype kMinDigits = 8;
constexpr qsizetype kMaxDigits = 11;

bool isPhonePunctuation(QChar c) {
    return c == u' ' || c == u'\t' || c == u'+' || c == u'(' || c == u')' || c == u'.' || c == u'-';
}

}  // namespace

QString callerDigits(QStringView raw) {
    QString digits;
    for (QChar c : raw) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if (!isPhonePunctuation(c))
            return {};
    }
    // Only these lengths have room for a prefix: "5511987654321" and "011987654321" both become
    // "11987654321", while "55987654321" keeps its 55, there the area code.
    if (digits.size() == 12 || digits.size() == 13) {
        if (digits.startsWith(u"55"))
            digits.remove(0, 2);
        else if (digits.startsWith(u'0'))
            digits.remove(0, 1);
    }
    if (digits.size() < kMinDigits || digits.size() > kMaxDigits) return {};
    return digits;
}

QString displayPhone(const QString& digits) {
    if (digits.size() != 10 && digits.size() != 11) return digits;
    const qsizetype local = digits.size() - 2;
    // 11 digits leave 9 after the area code, split 5 and 4; 10 digits leave 8, split 4 and 4.
    const qsizetype head = local - 4;
    return QStringLiteral("(%1)%2-%3").arg(digits.left(2), digits.mid(2, head), digits.right(4));
}

QString callNotice(const QString& digits, const QString& consumerName) {
    QString text = QStringLiteral("chamada de ") + displayPhone(digits);
    if (!consumerName.isEmpty()) text += QStringLiteral(" — ") + consumerName;
    return text;
}

}  // namespace callerid
