#include "window_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <algorithm>

#include "form_design.h"
#include "qt_text.h"

namespace {

// QLineEdit keeps this much space between its frame and its text, on each side.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kLineEditVerticalMargin = 1;
constexpr int kCaretWidth = 1;
constexpr int kLargeContent = 1000;  // larger than any style's least size of a control

}  // namespace

QFont windowFont(int dpi) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family :
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif")}) {
        if (installed.contains(family) && QFontDatabase::isScalable(family)) {
            QFont font(family);
            font.setPixelSize(form_layout::scaled(form_design::kFontPixels, dpi));
            return font;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

form_layout::FontMeasures fontMeasures(const QFont& font, int dpi, const QWidget& window) {
    const QFontMetrics metrics(font);
    form_layout::FontMeasures measures;
    measures.dpi = dpi;
    // The advance, or where the last glyph's drawing ends if that is further, and one clear
    // column after it: antialiased glyphs reach past their advance at some sizes.
    measures.textWidth = [metrics](std::string_view utf8) {
        const QString text = fromUtf8(utf8);
        return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1) +
               1;
    };
    measures.lineHeight = metrics.height();

    // What the style draws around a line edit's text area, and around a button's caption.
    QStyle* style = window.style();
    QLineEdit edit;
    edit.setFont(font);
    QStyleOptionFrame editOption;
    editOption.initFrom(&edit);
    editOption.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &editOption, &edit);
    editOption.rect = QRect(0, 0, kLargeContent, kLargeContent);
    const QRect textArea = style->subElementRect(QStyle::SE_LineEditContents, &editOption, &edit);
    measures.fieldFrameWidth =
        kLargeContent - textArea.width() + 2 * kLineEditHorizontalMargin + kCaretWidth;
    measures.fieldFrameHeight = kLargeContent - textArea.height() + 2 * kLineEditVerticalMargin;

    QPushButton button;
    button.setFont(font);
    QStyleOptionButton buttonOption;
    buttonOption.initFrom(&button);
    const QSize buttonSize = style->sizeFromContents(QStyle::CT_PushButton, &buttonOption,
                                                     QSize(kLargeContent, kLargeContent), &button);
    // And half a character more on each side, so that a long caption does not meet the edges.
    measures.buttonFrameWidth = buttonSize.width() - kLargeContent + metrics.averageCharWidth();
    measures.buttonFrameHeight = buttonSize.height() - kLargeContent;
    return measures;
}
