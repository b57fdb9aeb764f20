/*
 * A line edit whose accessible face lets assistive technology read and change its text, caret and
 * selection, and which reports its selection again after Tab has brought the focus. The
 * constructor registers the face. The face keeps no copy of anything: each call goes to the field,
 * so its answers match what the field holds at that moment. Offsets count QString's units from 0,
 * and an end offset lies one past the last character meant.
 */
#include "share_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>

#include "accessible_face.h"

// What assistive technology reads and edits of a share field: its name, description and
// value, its text by characters, words and lines (QAccessibleTextInterface's own splitting),
// its caret, its selection, the place of each character, and its text as one run of
// attributes.
class ShareField::Accessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
  public:
    explicit Accessible(ShareField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // Each interface is a separate base with its own address. The caller turns the void*
            // straight back into the interface it asked for, so the cast has to pick that base
            // first.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? field()->text() : QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            // Raises textChanged as typing does, so whoever listens to the field learns of this
            // edit too.
            field()->setText(text);
        } else {
            QAccessibleWidget::setText(kind, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (field()->isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        state.selectableText = true;
        return state;
    }

    // -- the text ----------------------------------------------------------------------------
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        accessible_face::plainTextRun(offset, characterCount(), startOffset, endOffset);
        return {};
    }

    QString text(int startOffset, int endOffset) const override {
        // mid takes a start and a count: in "12345", offsets 1 to 3 become mid(1, 2), which is
        // "23".
        return field()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(field()->text().size()); }

    int cursorPosition() const override { return field()->cursorPosition(); }

    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    // Where a character is drawn, on the screen: measured from the caret, which the field
    // places wherever its text is scrolled to.
    QRect characterRect(int offset) const override {
        const QString all = field()->text();
        // The position after the last character is a valid caret place but has no character, so it
        // gives an empty rectangle too; all.at(offset) below relies on this.
        if (offset < 0 || offset >= all.size()) {
            return {};
        }
        const QFontMetrics metrics(field()->font());
        const int caret = field()->cursorPosition();
        // The rectangle is only known to include the caret, so its middle stands for the caret's
        // own place.
        const int caretX = field()->cursorRect().center().x();
        // Widths are added to the right of the caret and subtracted to its left. With the caret at
        // 2 in "12345", offset 4 adds the width of "34" and offset 0 subtracts that of "12".
        const int x = offset >= caret
                          ? caretX + metrics.horizontalAdvance(all.mid(caret, offset - caret))
                          : caretX - metrics.horizontalAdvance(all.mid(offset, caret - offset));
        const QRect line = field()->cursorRect();
        const QRect local(x, line.top(), metrics.horizontalAdvance(all.at(offset)), line.height());
        return {field()->mapToGlobal(local.topLeft()), local.size()};
    }

    // The point is in screen coordinates. The answer is a caret position, so it can equal the
    // text's length.
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

    // The field's scrolling follows its caret, so this moves the caret, leaves it at startIndex
    // and drops any selection.
    void scrollToSubstring(int startIndex, int endIndex) override {
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }

    // -- the selection: a field has at most one ------------------------------------------------
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        // Without a selection, or for an index other than 0, both offsets come out as 0.
        const bool selected = selectionIndex == 0 && field()->hasSelectedText();
        *startOffset = selected ? field()->selectionStart() : 0;
        *endOffset = selected ? field()->selectionEnd() : 0;
    }

    // Replaces whatever was selected, as the field cannot hold a second selection.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // QLineEdit wants a length: offsets 2 to 5 select 3 characters.
            field()->setSelection(startOffset, endOffset - startOffset);
        }
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            field()->deselect();
        }
    }

    // -- editing -------------------------------------------------------------------------------
    void deleteText(int startOffset, int endOffset) override {
        // Like the other two edits, this changes a copy and sets the text as a whole, so listeners
        // hear of one change. Deleting 1 to 3 from "12345" sets "145". setText also moves the
        // caret to the end and clears the selection and the undo history.
        field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override {
        field()->setText(field()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override {
        field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
    }

  private:
    // The cast holds because the factory matches ShareField's exact class name. The type matters
    // too: cursorRect() and cursorPositionAt() are protected in QLineEdit, and this nested class
    // may call them only through a ShareField.
    ShareField* field() const { return static_cast<ShareField*>(widget()); }
};

ShareField::ShareField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    accessible_face::install<ShareField, Accessible>();
}

void ShareField::focusInEvent(QFocusEvent* event) {
    // The base class goes first: on Tab it selects the whole text, which is the selection to tell
    // again.
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        // Once the key's handling, which tells the focus after this, is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The focus may have moved on before the queued call runs, and then nothing is
                // told. With `this` as context, the call is dropped if the field is destroyed
                // first.
                if (hasFocus()) {
                    retellSelection();
                }
            },
            Qt::QueuedConnection);
    }
}

void ShareField::retellSelection() {
    QAccessibleTextSelectionEvent selection(this, selectionStart(), selectionEnd());
    // The event's constructor derives a caret from the selection, so the field's real one is put
    // in afterwards. After Tab into "12345" the event says 0 to 5 with the caret at 5.
    selection.setCursorPosition(cursorPosition());
    QAccessible::updateAccessibility(&selection);
}
