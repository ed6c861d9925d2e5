#pragma once
// The small controls the order screen is built from: command buttons in the
// screen's colours, text buttons that show a value, clickable pictures and
// framed shapes. Each keeps the component name it is created with as its
// object name, so code and tests find it by name.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <utility>
#include <vector>

namespace desk {

// Colours of the screen, as RGB.
inline constexpr unsigned kThemeColour = 0xCC5B2C;        // red 204, green 91, blue 44
inline constexpr unsigned kDisabledColour = 0xCCCCCC;     // grey 204
inline constexpr unsigned kPressedColour = 0xA34420;      // a command button held down
inline constexpr unsigned kMissingDataColour = 0xFF0000;  // caption of missing data

// Converts a colour written blue-high (blue in the high byte, red in the low
// byte: 2907084) to an RGB value (0xCC5B2C).
constexpr unsigned bgrToRgb(unsigned bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The screen's typeface, Arial, at a size in pixels.
QFont screenFont(int pixels, bool bold = false);

// A command button (`dxf`, `sbt`, `blb`): theme background with white bold
// Arial text; grey with white text while disabled. A caption may hold "\n".
class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    CommandButton(const char* name, const QString& caption, QWidget* parent);
    // The corner radius in pixels (4; the round scroll buttons take half their height).
    void setRadius(int pixels);

  protected:
    // Drawn by the button itself, not through a style sheet: the screen
    // repaints several buttons on every call, and a sheet works out its rules
    // and rounded border anew at each paint. Captions wrap inside the button.
    void paintEvent(QPaintEvent* event) override;

  private:
    int raio_ = 4;
};

// A text button (`bld`): a framed caption showing one value of the screen.
// The caption is the value; it is read back by the commands. A value wider
// than the box is shown in a smaller font and, if still too wide, cut with an
// ellipsis; the whole value stays in the caption and in the tooltip.
class TextButton : public QLabel {
    Q_OBJECT
  public:
    TextButton(const char* name, QWidget* parent);
    std::string caption() const;
    void setCaption(const std::string& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The white box with its rounded border is drawn here, the text by the
    // label: no style sheet to work out at each of the many repaints.
    void paintEvent(QPaintEvent* event) override;

  private:
    void ajusta();
    QString valor_;
    bool ajustado_ = false;
    int larguraAjustada_ = 0;  // the width the text was last fitted to
};

// The title band of a grid: white titles on the theme colour, each section
// drawn by the band itself (no style sheet to work out at every reset of the
// grid's rows). Each title is measured once and again only when the title,
// the font, the style or the model changes: Qt measures every title after
// each reset of the grid's rows, though the columns stay the same.
class GridHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit GridHeader(QWidget* parent);
    void setModel(QAbstractItemModel* model) override;

  protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

  private:
    mutable std::vector<std::pair<QString, QSize>> medidas_;  // by section: title and size
    QMetaObject::Connection titulosMudaram_;
};

// A plain caption label (`lbl`). Captions are UTF-8 texts.
class Label : public QLabel {
    Q_OBJECT
  public:
    Label(const char* name, const QString& caption, QWidget* parent);
    std::string caption() const;
    void setCaption(const std::string& text);
    // Font colour as RGB (the commands turn captions of missing data red).
    void setFontColor(unsigned rgb);
    unsigned fontColor() const;

  private:
    unsigned cor_ = 0x000000;
};

// A picture (`img`) that reports a click; tick boxes and logos.
class Picture : public QLabel {
    Q_OBJECT
  public:
    Picture(const char* name, QWidget* parent);
    // The picture shown; a null pixmap shows nothing (the empty tick box).
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void refresh();
    QPixmap picture_;
    bool stretch_ = true;
};

// A framed shape (`bls`, bevels and `Shape`): decoration that groups controls.
class Shape : public QFrame {
    Q_OBJECT
  public:
    Shape(const char* name, QWidget* parent);
};

}  // namespace desk
