#include "desk/controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace desk {
namespace {

QString rgb(unsigned c) { return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')); }

}  // namespace

CommandButton::CommandButton(const char* name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::NoFocus);  // keys go to the screen, not to a button
    setAutoDefault(false);        // Enter belongs to the telephone box
    setStyleSheet(QStringLiteral(
                      "QPushButton { background-color: %1; color: white; font: bold 11px Arial;"
                      " border: 1px solid %1; border-radius: 4px; padding: 2px; }"
                      "QPushButton:pressed { background-color: #A34420; }"
                      "QPushButton:disabled { background-color: %2; color: white;"
                      " border-color: %2; }")
                      .arg(rgb(kThemeColour), rgb(kDisabledColour)));
}

void CommandButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    if (caption.isEmpty()) return;
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(2, 1, -2, -1),
               Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
}

namespace {
constexpr int kFonteTexto = 13;        // px
constexpr int kFonteTextoMinima = 10;  // px, the smallest a long value is shown in
}  // namespace

TextButton::TextButton(const char* name, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral(
        "QLabel { background: white; border: 1px solid #B0B0B0; border-radius: 3px;"
        " padding: 1px 4px; }"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(kFonteTexto);
    setFont(f);
    setMinimumHeight(22);
}

std::string TextButton::caption() const { return valor_.toStdString(); }

void TextButton::setCaption(const std::string& value) {
    QString novo = QString::fromStdString(value);
    // The same text at the same width fits as it did: measuring it again changes nothing.
    if (ajustado_ && novo == valor_ && larguraAjustada_ == contentsRect().width() - 2 * margin()) return;
    valor_ = std::move(novo);
    ajusta();
}

void TextButton::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ajusta();
}

void TextButton::ajusta() {
    const int largura = contentsRect().width() - 2 * margin();
    QFont f = font();
    int tamanho = kFonteTexto;
    f.setPixelSize(tamanho);
    int avanco = QFontMetrics(f).horizontalAdvance(valor_);
    while (tamanho > kFonteTextoMinima && avanco > largura) {
        f.setPixelSize(--tamanho);
        avanco = QFontMetrics(f).horizontalAdvance(valor_);
    }
    if (font().pixelSize() != tamanho) setFont(f);
    setText(avanco > largura ? QFontMetrics(f).elidedText(valor_, Qt::ElideRight, largura) : valor_);
    setToolTip(text() == valor_ ? QString() : valor_);
    ajustado_ = true;
    larguraAjustada_ = largura;
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As the grid's own title band.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GridHeader::setModel(QAbstractItemModel* model) {
    medidas_.clear();
    disconnect(titulosMudaram_);
    QHeaderView::setModel(model);
    if (model)
        titulosMudaram_ =
            connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { medidas_.clear(); });
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    if (logicalIndex < 0 || !model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString titulo = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto i = static_cast<size_t>(logicalIndex);
    if (i < medidas_.size() && medidas_[i].second.isValid() && medidas_[i].first == titulo)
        return medidas_[i].second;
    const QSize medida = QHeaderView::sectionSizeFromContents(logicalIndex);  // may polish: clears
    if (medidas_.size() <= i) medidas_.resize(i + 1);
    medidas_[i] = {titulo, medida};
    return medida;
}

void GridHeader::changeEvent(QEvent* event) {
    medidas_.clear();  // font, style, state: the titles may measure differently
    QHeaderView::changeEvent(event);
}

Label::Label(const char* name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
}

std::string Label::caption() const { return text().toStdString(); }
void Label::setCaption(const std::string& value) { setText(QString::fromStdString(value)); }

void Label::setFontColor(unsigned c) {
    cor_ = c;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(c));
    setPalette(p);
}

unsigned Label::fontColor() const { return cor_; }

Picture::Picture(const char* name, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setAlignment(Qt::AlignCenter);
}

void Picture::setPicture(const QPixmap& p) {
    picture_ = p;
    refresh();
}

void Picture::setStretch(bool on) {
    stretch_ = on;
    refresh();
}

void Picture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}

void Picture::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void Picture::refresh() {
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    if (stretch_ && !size().isEmpty())
        setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        setPixmap(picture_);
}

Shape::Shape(const char* name, QWidget* parent) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

}  // namespace desk
