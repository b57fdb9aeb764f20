#pragma once

#include <QLineEdit>

// A field of the share columns: a one-line field whose text a screen reader reads whole. Qt's
// own accessible face of a QLineEdit answers a question for the text's attributes at an offset
// with an empty run (from the offset to itself), from which Orca builds the spoken line without
// its last character: "308" for 3080. A share field's text is plain, one run of the default
// attributes from its first character to its last.
class ShareField : public QLineEdit {
    Q_OBJECT

  public:
    explicit ShareField(const QString& text, QWidget* parent = nullptr);

    // Where the caret is drawn, in the field's coordinates: the one place of the text that Qt
    // tells, from which the accessible face measures every character's.
    QRect caretRect() const { return cursorRect(); }

    // Tells assistive technology the field's selection again, as it is. Tab selects the whole
    // text of the field it comes to, and Qt tells that selection before it tells the focus: Orca
    // speaks it first ("3080 selected"), then the field with its selection ("Liberal, current
    // share text. 3080 selected."), the value twice. Told again after the focus, the selection
    // is heard once: Orca passes over a report that a later one of the same field outdates, and
    // the later one finds the selection it has just spoken with the field.
    void retellSelection();
};
