#pragma once

#include <array>

#include "form_layout.h"
#include "processing/roster.h"
#include "share_column.h"

class QLineEdit;
class QWidget;

// The two columns of share fields in the right-hand panel: one row per party of the roster with
// its caption, the current share on the left and the wanted share on the right, then the totals
// row. The places are the layout's. Every field starts as "0"; the objects are named after the
// roster's field and label names.
class ShareColumns {
  public:
    ShareColumns(QWidget* panel, const form_layout::Layout& layout);

    QLineEdit* field(ShareColumn column, int party) const;
    QLineEdit* total(ShareColumn column) const;

  private:
    using Column = std::array<QLineEdit*, processing::kPartyCount>;
    const Column& fields(ShareColumn column) const;

    Column oldFields_{};
    Column newFields_{};
    QLineEdit* oldTotal_ = nullptr;
    QLineEdit* newTotal_ = nullptr;
};
