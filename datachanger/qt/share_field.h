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

  protected:
    // Tab and Shift+Tab select the whole text of the field they come to, and Qt tells that
    // selection before it tells the focus: Orca speaks it first ("3080 selected"), then the field
    // with its selection ("Liberal, current share text. 3080 selected."), the value twice. The
    // field tells its selection again once the focus has been told: Orca passes over a report
    // that a later one of the same field outdates, and the later one finds the selection it has
    // just spoken with the field, so the value is heard once.
    void focusInEvent(QFocusEvent* event) override;

  private:
    class Accessible;  // its face for assistive technology, which measures from the caret

    void retellSelection();
};
