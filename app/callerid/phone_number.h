#pragma once
// Telephone numbers as caller ID gives them, and their text on the till.
#include <QString>
#include <QStringView>

namespace callerid {

// The caller's area code and number as digits, or empty when `raw` is not a
// telephone number. `raw` may hold only digits, blanks and "+().-" (anything
// else means garbled input). In a 12- or 13-digit form a leading country code
// 55 is dropped, else a leading trunk prefix 0. The result must have 8 to 11
// digits: fewer is an extension or noise, more is a foreign or garbled number.
QString callerDigits(QStringView raw);

// "(11)98765-4321" for 11 digits, "(11)3030-5050" for 10; other numbers as
// they are.
QString displayPhone(const QString& digits);

// The till's notice of a call: "chamada de (11)98765-4321", with " — name"
// when the consumer is known.
QString callNotice(const QString& digits, const QString& consumerName = {});

}  // namespace callerid
