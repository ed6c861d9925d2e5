#include "app/common/field_limit.h"

#include <QLineEdit>

namespace app {

int characterCount(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

ColumnWidthValidator::ColumnWidthValidator(int width, const QString& pattern, QObject* parent)
    : QValidator(parent),
      width_(width),
      pattern_(pattern.isEmpty() ? QRegularExpression()
                                 : QRegularExpression(QRegularExpression::anchoredPattern(pattern))) {}

QValidator::State ColumnWidthValidator::validate(QString& input, int& /*pos*/) const {
    if (characterCount(input) > width_) return Invalid;
    if (!pattern_.pattern().isEmpty() && !pattern_.match(input).hasMatch()) return Invalid;
    return Acceptable;
}

void limitToColumn(QLineEdit* edit, int width, const QString& pattern) {
    // The validator decides; a character may take two UTF-16 units.
    edit->setMaxLength(2 * width);
    edit->setValidator(new ColumnWidthValidator(width, pattern, edit));
}

}  // namespace app
