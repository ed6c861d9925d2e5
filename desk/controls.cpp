/*
 * Implements the order screen's controls so that frequent repaints and repeated captions cost
 * little. Button faces and text boxes are drawn once into Qt's pixmap cache under a text key, and
 * later paints only copy them. Text boxes and pictures keep their full value or source pixmap
 * apart from what is shown, and derive the shown form again when the content or the size changes.
 * The grid header remembers title sizes until something that could alter them happens. Widgets and
 * the pixmap cache belong to the GUI thread, so this code must run there.
 */
#include "desk/controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>

namespace desk {

// The size is set in pixels, not points: TextButton compares font().pixelSize(), which Qt reports
// as -1 for a font sized in points.
QFont screenFont(int pixels, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

CommandButton::CommandButton(const char* name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::NoFocus);  // keys go to the screen, not to a button
    setAutoDefault(false);        // Enter belongs to the telephone box
    setFont(screenFont(11, true));
}

// The radius is part of the button's cache key, so the repaint finds or makes another drawing
// instead of reusing the old one.
void CommandButton::setRadius(int pixels) {
    raio_ = pixels;
    update();
}

namespace {

// A drawing kept process-wide under its key: every screen shows the same
// buttons and boxes, so each is drawn once, not at every repaint.
template <typename Desenha>
QPixmap guardado(const QString& chave, const QSize& tamanho, qreal dpr, Desenha&& desenha) {
    // desenha runs only on a miss, so equal keys give the same picture whatever the caller would
    // have drawn. Qt may drop entries when the cache is full; the next paint then simply draws
    // again.
    QPixmap pm;
    if (QPixmapCache::find(chave, &pm)) return pm;
    // The pixmap is sized in device pixels while desenha works in widget coordinates: at a ratio
    // of 1.5, a 100x40 box gets 150x60 pixels but is still drawn as 100x40.
    pm = QPixmap(tamanho * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content. Transparent filling also lets the parent show through
    // outside the rounded corners.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is shared with the cache.
        QPainter p(&pm);
        desenha(p);
    }
    QPixmapCache::insert(chave, pm);
    return pm;
}

// A rounded box with its one-pixel border, smooth at the corners.
void caixaArredondada(QPainter& p, const QRect& area, const QColor& borda, const QColor& fundo,
                      int raio) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(borda);
    p.setBrush(fundo);
    // A one-pixel pen is centred on the outline, so the half-pixel inset makes it cover whole
    // pixels: for a width of 100 the outline runs from 0.5 to 99.5 and the border fills 0 to 1 and
    // 99 to 100.
    p.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), raio, raio);
    // The caller goes on drawing with the same painter, so the hint is put back.
    p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

void CommandButton::paintEvent(QPaintEvent*) {
    // Disabled is tested first and wins over held down.
    const int estado = !isEnabled() ? 2 : isDown() ? 1 : 0;
    // A changed caption, size, state, icon or font leads to a new key and so to a new drawing; the
    // pixel ratio is there for a window moved between screens.
    const QString chave = QStringLiteral("desk.botao|%1|%2x%3|%4|%5|%6|%7|%8")
                              .arg(text())
                              .arg(width())
                              .arg(height())
                              .arg(estado)
                              .arg(raio_)
                              .arg(devicePixelRatioF())
                              .arg(icon().cacheKey())
                              .arg(font().key());
    const QRect area = rect();
    const QPixmap pm = guardado(chave, size(), devicePixelRatioF(), [&](QPainter& p) {
        const QColor fundo = QColor::fromRgb(estado == 0   ? kThemeColour
                                             : estado == 1 ? kPressedColour
                                                           : kDisabledColour);
        caixaArredondada(p, area, fundo, fundo, raio_);
        if (!icon().isNull()) {
            // An icon larger than the button is limited to it: 32x32 in a 24x24 button is painted
            // at 24x24.
            const QSize tamanho = iconSize().boundedTo(size());
            const QRect onde =
                QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, tamanho, area);
            icon().paint(&p, onde, Qt::AlignCenter, estado == 2 ? QIcon::Disabled : QIcon::Normal);
        }
        if (!text().isEmpty()) {
            p.setFont(font());
            p.setPen(Qt::white);
            // With TextShowMnemonic a single "&" is not printed but underlines the letter after
            // it.
            p.drawText(area.adjusted(3, 2, -3, -2),
                       Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
        }
    });
    QPainter(this).drawPixmap(0, 0, pm);
}

namespace {
constexpr int kFonteTexto = 13;        // px
constexpr int kFonteTextoMinima = 10;  // px, the smallest a long value is shown in
}  // namespace

TextButton::TextButton(const char* name, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    // Values are shown as typed; QLabel's default would treat text that looks like markup as rich
    // text.
    setTextFormat(Qt::PlainText);
    // These margins reduce contentsRect(), which ajusta() measures against: a box 100 wide leaves
    // 90.
    setContentsMargins(5, 2, 5, 2);  // the border and the padding inside it
    setIndent(3);                    // the text clear of the rounded border
    setFont(screenFont(kFonteTexto));
    setMinimumHeight(22);
}

// Reads valor_ because text() may hold the shortened form.
std::string TextButton::caption() const { return valor_.toStdString(); }

void TextButton::setCaption(const std::string& value) {
    QString novo = QString::fromStdString(value);
    // The same text at the same width fits as it did: measuring it again changes nothing.
    if (ajustado_ && novo == valor_ && larguraAjustada_ == contentsRect().width() - 2 * margin())
        return;
    valor_ = std::move(novo);
    ajusta();
}

void TextButton::paintEvent(QPaintEvent* event) {
    // The box is the same at each size; only the text changes from call to call.
    const QString chave =
        QStringLiteral("desk.caixa|%1x%2|%3").arg(width()).arg(height()).arg(devicePixelRatioF());
    const QRect area = rect();
    const QPixmap caixa = guardado(chave, size(), devicePixelRatioF(), [&](QPainter& p) {
        caixaArredondada(p, area, QColor(0xB0, 0xB0, 0xB0), Qt::white, 3);
    });
    // The temporary painter is gone at the end of this statement, before QLabel opens its own on
    // the same widget; two painters cannot be active on it at once.
    QPainter(this).drawPixmap(0, 0, caixa);
    QLabel::paintEvent(event);
}

void TextButton::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ajusta();
}

// Starts from the full size each time, so a short value following a long one grows back. With 90
// px available, a text 104 wide at 13 px and 96 at 12 px goes on to 11 px and stays there if it
// measures 88. Only a text still too wide at 10 px gets the ellipsis.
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
    // Setting a font makes Qt lay the label out again, so it is skipped when the size is
    // unchanged.
    if (font().pixelSize() != tamanho) setFont(f);
    setText(avanco > largura ? QFontMetrics(f).elidedText(valor_, Qt::ElideRight, largura)
                             : valor_);
    // An empty tooltip removes the one left by an earlier, longer value.
    setToolTip(text() == valor_ ? QString() : valor_);
    // setCaption() skips the fitting on the strength of these two fields, so its width formula
    // must stay the same as the one used here.
    ajustado_ = true;
    larguraAjustada_ = largura;
}

namespace {
constexpr int kMargemTitulo = 2;          // px beside a title, inside its section
constexpr int kMargemTituloVertical = 4;  // px above and below it
}  // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As the grid's own title band.
    setSectionsClickable(true);
    setHighlightSections(true);
    setFont(screenFont(13, true));
}

void GridHeader::paintSection(QPainter* p, const QRect& r, int logicalIndex) const {
    if (!r.isValid() || !model()) return;
    // The painter is shared with the other sections, so pen and font are restored at the end.
    p->save();
    p->fillRect(r, QColor::fromRgb(kThemeColour));
    p->setPen(Qt::white);
    p->drawLine(r.topRight(), r.bottomRight());  // the white rule between titles
    p->setFont(font());
    // A model that gives no alignment for the title leaves the choice to the header's default.
    const QVariant alinhamento =
        model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    p->drawText(r.adjusted(kMargemTitulo, kMargemTituloVertical, -kMargemTitulo - 1,
                           -kMargemTituloVertical),
                alinhamento.isValid() ? Qt::Alignment(alinhamento.toInt()) : defaultAlignment(),
                model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
    p->restore();
}

void GridHeader::setModel(QAbstractItemModel* model) {
    // Cleared before the base class takes the new model, since it may ask for section sizes while
    // doing so. The old model's connection is dropped too, so that its titles no longer clear this
    // cache.
    medidas_.clear();
    disconnect(titulosMudaram_);
    QHeaderView::setModel(model);
    if (model)
        titulosMudaram_ = connect(model, &QAbstractItemModel::headerDataChanged, this,
                                  [this] { medidas_.clear(); });
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    if (logicalIndex < 0 || !model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString titulo =
        model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto i = static_cast<size_t>(logicalIndex);
    // Both tests are needed: an entry not yet measured has an empty title, which would match an
    // empty caption, but its default QSize is invalid.
    if (i < medidas_.size() && medidas_[i].second.isValid() && medidas_[i].first == titulo)
        return medidas_[i].second;
    const QFontMetrics fm(font());
    // Must agree with the margins in paintSection(): a title 60 px wide and 17 px high gives
    // 65x25, the extra pixel being the white rule.
    const QSize medida(fm.horizontalAdvance(titulo) + 2 * kMargemTitulo + 1,
                       fm.height() + 2 * kMargemTituloVertical);
    // Sections can be measured in any order: asking for section 3 first makes four entries, with 0
    // to 2 still invalid.
    if (medidas_.size() <= i) medidas_.resize(i + 1);
    medidas_[i] = {titulo, medida};
    return medida;
}

void GridHeader::changeEvent(QEvent* event) {
    // Comes before the base class handles the event, which may measure the titles again.
    medidas_.clear();  // font, style, state: the titles may measure differently
    QHeaderView::changeEvent(event);
}

Label::Label(const char* name, const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
}

std::string Label::caption() const { return text().toStdString(); }
void Label::setCaption(const std::string& value) { setText(QString::fromStdString(value)); }

void Label::setFontColor(unsigned c) {
    // Kept beside the palette so that fontColor() returns exactly the number given.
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

// Copies of one pixmap share a cache key, and null pixmaps all have key 0, so clearing an empty
// tick box also ends here.
void Picture::setPicture(const QPixmap& p) {
    // The picture it shows already: scaling and painting it again changes nothing.
    if (p.cacheKey() == picture_.cacheKey()) return;
    picture_ = p;
    refresh();
}

void Picture::setStretch(bool on) {
    stretch_ = on;
    refresh();
}

// The signal goes out on press, not on release, and for the left button only.
void Picture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}

void Picture::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

// Scales from picture_ each time, never from the pixmap on show, so repeated resizing does not
// blur it.
void Picture::refresh() {
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Proportions are kept: 200x100 in a 50x50 label becomes 50x25, centred. Scaling to an empty
    // size would give a null pixmap, so the picture is set unscaled until a resize brings a real
    // size.
    if (stretch_ && !size().isEmpty())
        setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        setPixmap(picture_);
}

Shape::Shape(const char* name, QWidget* parent) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    // StyledPanel leaves the frame's look to the current Qt style, so no painting code is needed
    // here.
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

}  // namespace desk
