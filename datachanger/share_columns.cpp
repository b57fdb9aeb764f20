/*
 * Builds the old and new share columns on a panel given by the caller: a caption and two fields
 * per roster entry, with a row of totals below. The constructor does the building and keeps
 * pointers to the fields, from which the accessors then pick by column and party. The panel is the
 * Qt parent of the labels and fields and deletes them, so those pointers hold only while it lives.
 */
#include "share_columns.h"

#include <QLabel>
#include <QLineEdit>

#include "processing/text_encoding.h"

namespace {

constexpr int kOldColumnLeft = 136;
constexpr int kNewColumnLeft = 184;
constexpr int kRowHeight = 24;
constexpr int kFieldTop = 16;    // of the first party row; its caption stands 8 pixels lower
// Fixed, not worked out from the party count: a fifteenth party's field, at 16 + 24 * 14 = 352,
// would overlap it.
constexpr int kTotalsTop = 360;  // the totals row, set apart from the last party row
constexpr int kCaptionDrop = 8;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void addLabel(QWidget* panel, std::string_view name, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, panel);
    label->setObjectName(fromUtf8(name));
    label->move(left, top);
    label->adjustSize();
}

// At 41 by 21 pixels a field leaves 7 clear before the next column and 3 before the next row.
QLineEdit* addField(QWidget* panel, std::string_view name, int left, int top) {
    auto* field = new QLineEdit(QStringLiteral("0"), panel);
    field->setObjectName(fromUtf8(name));
    field->setGeometry(left, top, 41, 21);
    return field;
}

}  // namespace

ShareColumns::ShareColumns(QWidget* panel) {
    using processing::kRoster;
    addLabel(panel, "Label16", QStringLiteral("Votes per 10,000"), kOldColumnLeft, 0);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        const processing::Party& entry = kRoster[party];
        // Party 2, for example, has its fields at 16 + 24 * 2 = 64 and its caption at 72.
        const int top = kFieldTop + kRowHeight * party;
        addLabel(panel, entry.label, fromUtf8(processing::windows1252ToUtf8(entry.key)), 0,
                 top + kCaptionDrop);
        oldFields_[party] = addField(panel, entry.oldShareField, kOldColumnLeft, top);
        newFields_[party] = addField(panel, entry.newShareField, kNewColumnLeft, top);
    }
    addLabel(panel, "Label15", QStringLiteral("Total"), 0, kTotalsTop + kCaptionDrop);
    oldTotal_ = addField(panel, "Tot", kOldColumnLeft, kTotalsTop);
    newTotal_ = addField(panel, "NTot", kNewColumnLeft, kTotalsTop);

    // Tab order: down the old column and its total, then down the new column and its total.
    QWidget* previous = nullptr;
    for (const Column* column : {&oldFields_, &newFields_}) {
        for (QLineEdit* field : *column) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, field);
            }
            previous = field;
        }
        // `column` points at the member itself, so comparing addresses tells which total closes
        // the chain.
        QLineEdit* columnTotal = column == &oldFields_ ? oldTotal_ : newTotal_;
        QWidget::setTabOrder(previous, columnTotal);
        // Carried into the next round, this links the old total to the first new field.
        previous = columnTotal;
    }
}

const ShareColumns::Column& ShareColumns::fields(processing::ShareColumn column) const {
    return column == processing::ShareColumn::Old ? oldFields_ : newFields_;
}

// `party` must be from 0 to kPartyCount - 1; it is used as the index unchecked.
QLineEdit* ShareColumns::field(processing::ShareColumn column, int party) const {
    return fields(column)[party];
}

QLineEdit* ShareColumns::total(processing::ShareColumn column) const {
    return column == processing::ShareColumn::Old ? oldTotal_ : newTotal_;
}
