#pragma once
// Input fields of the host's screens limited to the width of the column they
// are stored in, as the attendant types. The width counts characters (as the
// databases do), not bytes nor UTF-16 units: "ç" and "😀" are one each.
#include <QRegularExpression>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace app {

class ColumnWidthValidator : public QValidator {
  public:
    // pattern (optional): what the whole text must match, e.g. "[0-9]*".
    ColumnWidthValidator(int width, const QString& pattern, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int width() const { return width_; }

  private:
    int width_;
    QRegularExpression pattern_;
};

// Limits the field to `width` characters (and to the pattern when given): a
// key or a paste that would make the text longer does nothing, so nothing is
// cut when it is saved.
void limitToColumn(QLineEdit* edit, int width, const QString& pattern = {});

// Caps what the field holds at `characters` characters: a longer text typed
// or pasted is cut to its first characters.
void limitCharacters(QLineEdit* edit, int characters);

// The number of characters of a text.
int characterCount(const QString& text);

}  // namespace app
