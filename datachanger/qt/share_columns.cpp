/*
 * Creates a caption and two fields for each party of the roster, then a totals row, and chains the
 * fields for the Tab key. The constructor does all the creating; afterwards the class only looks
 * fields up by column and party. The panel owns the widgets as their parent, so the pointers
 * handed out are good only while it lives.
 */
#include "share_columns.h"

#include <QLabel>
#include <limits>

#include "accessible_names.h"
#include "form_design.h"
#include "party_names.h"
#include "qt_text.h"
#include "share_field.h"

namespace {

void addLabel(QWidget* panel, std::string_view name, const QString& caption,
              form_design::Rect place) {
    auto* label = new QLabel(caption, panel);
    label->setObjectName(fromUtf8(name));
    label->setGeometry(place.left, place.top, place.width, place.height);
}

QLineEdit* addField(QWidget* panel, std::string_view name, form_design::Rect place,
                    const std::string& accessibleName) {
    auto* field = new ShareField(fromUtf8(form_design::kFieldStartText), panel);
    field->setObjectName(fromUtf8(name));
    field->setAccessibleName(fromUtf8(accessibleName));
    field->setAccessibleDescription(fromUtf8(accessible_names::shareDescription()));
    field->setGeometry(place.left, place.top, place.width, place.height);
    field->setMaxLength(std::numeric_limits<int>::max());  // a field takes text of any length
    return field;
}

}  // namespace

// Names, captions and places are all looked up by the same party index, so the roster and the
// layout must agree on the order of the rows.
ShareColumns::ShareColumns(QWidget* panel, const form_layout::Layout& layout) {
    using namespace form_design;
    addLabel(panel, kHeadingName, fromUtf8(heading()), layout.heading);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        const processing::Party& row = processing::kRoster[party];
        addLabel(panel, row.label, fromUtf8(partyCaption(party)), layout.captions[party]);
        oldFields_[party] =
            addField(panel, row.currentShareField, layout.field(ShareColumn::Current, party),
                     accessible_names::shareField(ShareColumn::Current, party));
        newFields_[party] =
            addField(panel, row.wantedShareField, layout.field(ShareColumn::Wanted, party),
                     accessible_names::shareField(ShareColumn::Wanted, party));
    }
    // The parties use captions 0 to kPartyCount - 1; the entry after them is the totals row's.
    addLabel(panel, processing::kTotals.label, fromUtf8(totalsCaption()),
             layout.captions[processing::kPartyCount]);
    oldTotal_ = addField(panel, totalName(ShareColumn::Current), layout.total(ShareColumn::Current),
                         accessible_names::total(ShareColumn::Current));
    newTotal_ = addField(panel, totalName(ShareColumn::Wanted), layout.total(ShareColumn::Wanted),
                         accessible_names::total(ShareColumn::Wanted));

    // Tab order: down the current column and its total, then down the wanted column and its total.
    QWidget* previous = nullptr;
    // Fields were created row by row, so without this Tab would go across from current to wanted.
    // Each call links one pair, and previous carries the end of the chain into the next column:
    // with two parties, current 0, current 1, current total, wanted 0, wanted 1, wanted total. It
    // is null only at the very first field.
    for (const Column* column : {&oldFields_, &newFields_}) {
        for (QLineEdit* field : *column) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, field);
            }
            previous = field;
        }
        QLineEdit* columnTotal = column == &oldFields_ ? oldTotal_ : newTotal_;
        QWidget::setTabOrder(previous, columnTotal);
        previous = columnTotal;
    }
}

const ShareColumns::Column& ShareColumns::fields(ShareColumn column) const {
    return column == ShareColumn::Current ? oldFields_ : newFields_;
}

// The index is not checked: party must be from 0 to kPartyCount - 1, and the totals row is reached
// through total() instead.
QLineEdit* ShareColumns::field(ShareColumn column, int party) const {
    return fields(column)[party];
}

QLineEdit* ShareColumns::total(ShareColumn column) const {
    return column == ShareColumn::Current ? oldTotal_ : newTotal_;
}
