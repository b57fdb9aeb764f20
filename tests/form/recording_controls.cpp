/*
 * Keeps what the form writes in plain fields a test can read, and matches boxes against a queue
 * the test fills beforehand. A mismatch becomes a line in `problems_`, not an immediate failure.
 * Edits enter through `type`, which calls back into the form before it returns.
 */
#include "recording_controls.h"

#include <utility>

#include "tform1.h"

namespace {

std::string describe(BoxKind kind, std::string_view caption, std::string_view text) {
    return std::string(kind == BoxKind::Information ? "information" : "error") + " box [" +
           std::string(caption) + "] \"" + std::string(text) + "\"";
}

int index(ShareColumn column) {
    return column == ShareColumn::Current ? 0 : 1;
}

}  // namespace

void RecordingControls::expectBox(BoxKind kind, std::string caption, std::string text) {
    expected_.push_back({kind, std::move(caption), std::move(text)});
}

// Works on a copy, so asking twice gives the same answer and uses up no expectation.
std::vector<std::string> RecordingControls::problems() const {
    std::vector<std::string> all = problems_;
    for (const Box& box : expected_) {
        all.push_back("did not come: " + describe(box.kind, box.caption, box.text));
    }
    return all;
}

void RecordingControls::setButtonEnabled(Button button, bool enabled) {
    (button == Button::Calculate ? calculateEnabled : convertSaveEnabled) = enabled;
}

std::string RecordingControls::shareText(ShareColumn column, int party) {
    return shares[index(column)][party];
}

// Runs no change handler, unlike `type`, so a total follows only if the form sets it.
void RecordingControls::setShareText(ShareColumn column, int party, std::string_view text) {
    shares[index(column)][party] = text;
    writes.emplace_back(column, party);
}

void RecordingControls::type(ShareColumn column, int party, std::string_view text) {
    std::string& field = shares[index(column)][party];
    if (field == text && changes_ == Changes::WhenTheTextChanges) {
        return;
    }
    // Stored before the handler runs, so that a handler reading the field finds the new text.
    field = text;
    if (form_ != nullptr) {
        column == ShareColumn::Current ? form_->LibChange() : form_->NLibChange();
    }
}

void RecordingControls::setTotalText(ShareColumn column, std::string_view text) {
    totals[index(column)] = text;
}

void RecordingControls::showBox(BoxKind kind, std::string_view caption, std::string_view text) {
    if (expected_.empty()) {
        problems_.push_back("unexpected: " + describe(kind, caption, text));
        return;
    }
    // Copied because `pop_front` destroys the element. A mismatch uses up its expectation too:
    // with A and B expected and only B shown, B is compared with A, then reported as missing.
    const Box box = expected_.front();
    expected_.pop_front();
    if (box.kind != kind || box.caption != caption || box.text != text) {
        problems_.push_back("expected " + describe(box.kind, box.caption, box.text) + ", shown " +
                            describe(kind, caption, text));
    }
}
