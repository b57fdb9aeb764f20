#include "expected_boxes.h"

#include <utility>

namespace {

QString describe(ExpectedBoxes::Kind kind, const QString& text) {
    return (kind == ExpectedBoxes::Kind::Error ? QStringLiteral("error box \"")
                                               : QStringLiteral("information box \"")) +
           text + QLatin1Char('"');
}

}  // namespace

void ExpectedBoxes::expect(Kind kind, const QString& text, std::function<void()> whileShown) {
    expected_.append({kind, text, std::move(whileShown)});
}

void ExpectedBoxes::information(QWidget* /*parent*/, const QString& shownCaption,
                                const QString& text) {
    shown(Kind::Information, shownCaption, text);
}

void ExpectedBoxes::error(QWidget* /*parent*/, const QString& shownCaption, const QString& text) {
    shown(Kind::Error, shownCaption, text);
}

void ExpectedBoxes::shown(Kind kind, const QString& shownCaption, const QString& text) {
    if (expected_.isEmpty()) {
        problems_.append(QStringLiteral("unexpected ") + describe(kind, text));
        return;
    }
    const Box box = expected_.takeFirst();
    if (box.kind != kind || box.text != text) {
        problems_.append(QStringLiteral("expected ") + describe(box.kind, box.text) +
                         QStringLiteral(", shown ") + describe(kind, text));
    }
    if (shownCaption != caption) {
        problems_.append(QStringLiteral("box captioned \"") + shownCaption +
                         QStringLiteral("\" instead of \"") + caption + QLatin1Char('"'));
    }
    if (box.whileShown) {
        box.whileShown();
    }
}

QStringList ExpectedBoxes::problems() const {
    QStringList all = problems_;
    for (const Box& box : expected_) {
        all.append(QStringLiteral("never shown: ") + describe(box.kind, box.text));
    }
    return all;
}

void ExpectedBoxes::reset() {
    expected_.clear();
    problems_.clear();
}
