#include "app/common/field_limit.h"

#include <QLineEdit>
#include <algorithm>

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

void limitCharacters(QLineEdit* edit, int characters) {
    // Qt counts UTF-16 units; the cap below counts characters, so the box's
    // own limit only has to be wide enough.
    edit->setMaxLength(std::min(32767, 2 * characters));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, characters](const QString& text) {
        if (characterCount(text) <= characters) return;
        const int cursor = edit->cursorPosition();
        const QList<uint> chars = text.toUcs4();
        const QString cut =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), characters);
        edit->setText(cut);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
    });
}

}  // namespace app
