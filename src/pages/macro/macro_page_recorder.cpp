// The macro page's recorder: the record button starts a recording into the shown macro, a key
// capture hands every key to the main window, which hands it back here, and each key becomes a
// step row until the button is clicked again or the macro is full.
#include <memory>

#include "pages/macro/macro_page.h"
#include "pages/macro/recorded_key.h"
#include "platform/dui/key_capture.h"
#include "platform/dui/option.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// Language-text id. Its value, matched without regard to case, replaces the default text in
// WarnRecordingRuns.
constexpr const char* kRecordingGuardId = "MacroRecord";
constexpr const char* kRecordingGuardDefault = "Stop the recording first.";
// Index of kOptCycleTimes in kLoopOptions. It is also used when no loop option is selected.
constexpr int kNoLoopOption = 2;

}  // namespace

// Without a chosen node or macro, the button is unchecked again. The warning appears only when the
// chosen node is a group, since then a node is chosen but no macro is.
void MacroPage::ToggleRecording() {
  CTreeViewUI* tree = Tree();
  const bool nodeChosen = tree && tree->GetCurSel() >= 0;
  if (!nodeChosen || selectedMacro_ < 0) {
    if (nodeChosen) MessageBox(texts.selMacro);
    LeaveRecordButtonUnchecked();
    return;
  }
  if (recording)
    FinishRecording(RecordButton::kLeave);
  else
    StartRecording();
}

void MacroPage::StartRecording() {
  // A recording replaces the macro's steps, so the rows are cleared first.
  if (CListUI* steps = StepList()) steps->RemoveAll();
  static constexpr std::string_view kLoopOptions[] = {kOptCycleUntilRelease, kOptCycleUntilClick,
                                                      kOptCycleTimes};
  int loopOption = kNoLoopOption;
  // The last selected option wins. With none selected, the count option is used and checked.
  for (int i = 0; i < 3; ++i)
    if (auto* option = dynamic_cast<COptionUI*>(Find(kLoopOptions[i])); option && option->IsSelected())
      loopOption = i;
  if (auto* option = dynamic_cast<COptionUI*>(Find(kLoopOptions[loopOption]))) option->Selected(true);
  MacroRecord& body = store_.CurrentMacro().body;
  // The option's place until the commit turns it into the loop mode.
  body.rptType = static_cast<uint8_t>(loopOption);
  // The count mode starts a recording with a repeat count of 1.
  if (loopOption == kNoLoopOption) ShowRepeatCount("1", true);
  stepEntries.clear();
  store_.Recorder().Restart();
  // The key capture is made once and kept in the store, and later recordings reuse it. Its
  // callback sends each key to recorderTargetWindow as it was when the capture was made.
  if (!store_.recorderHook) {
    auto capture = std::make_shared<KeyCapture>();
    capture->Install(
        [target = recorderTargetWindow](const KeyEvent& event) { ForwardCapturedKey(event, target); });
    store_.recorderHook = capture;
  }
  // The step count starts at zero, so the recording fills the macro from its first step.
  body.num = 0;
  recording = true;
  if (CControlUI* temp = Find("btn_Macro_Temp")) temp->SetFocus();
}

// Posted so that it runs after the current notification. The window check keeps the task from
// acting on a closed window.
void MacroPage::LeaveRecordButtonUnchecked() {
  MessageLoop* loop = MessageLoop::Current();
  if (!loop || !manager_) return;
  loop->PostTask([manager = manager_, window = recorderTargetWindow] {
    if (!WindowRegistry::IsWindow(window)) return;
    if (auto* button = dynamic_cast<COptionUI*>(manager->FindControl(kRecordButtonName)))
      button->Selected(false, false);
  });
}

// The store records each key message. An error result adds nothing. The over result adds the step,
// then ends the recording and shows a warning.
void MacroPage::OnRecordKeyMessage(const TNotifyUI& msg, UINT message) {
  if (!recording) return;
  const std::string result =
      store_.RecordKeyEvent(static_cast<uint32_t>(msg.lParam), static_cast<uint32_t>(message));
  if (result == kRecordError) return;
  // The step that filled the macro is kept, so it is shown too.
  AppendRecordedStep();
  if (result == kRecordOver) {
    FinishRecording(RecordButton::kUncheck);
    MessageBox(texts.recordWarn);
  }
}

void MacroPage::AppendRecordedStep() {
  CListUI* steps = StepList();
  if (!steps) return;
  // Index of the step that was just stored.
  const int k = store_.Recorder().lastRecordedStep;
  AddStepRow(k);
  steps->EndDown();
  // Recording step k sets macDly[k-1], so the row above is refreshed. For example, after step 3
  // the row above shows macDly[2].
  if (steps->GetCount() >= 2 && k >= 1) {
    CControlUI* before = steps->GetItemAt(steps->GetCount() - 2);
    if (CControlUI* delay = manager_->FindSubControlByName(before, "delay"))
      delay->SetText(std::to_string(store_.CurrentMacro().body.macDly[static_cast<size_t>(k - 1)]) + " ms");
  }
}

// Commits the recorded steps to the chosen macro. kUncheck also clears the record button when the
// recording ends without a click on it, while kLeave leaves the button's state alone.
void MacroPage::FinishRecording(RecordButton button) {
  recording = false;
  store_.CommitRecording(selectedGroup_, selectedMacro_);
  if (MacroHasBindings(selectedGroup_, selectedMacro_)) boundMacroEdited = true;
  if (button == RecordButton::kUncheck)
    if (auto* record = dynamic_cast<COptionUI*>(Find(kRecordButtonName)); record && record->IsSelected())
      record->Selected(false);
  RebuildStepEntries();
}

void MacroPage::StopRecording() {
  recording = false;
  FinishRecording(RecordButton::kUncheck);
}

void MacroPage::WarnRecordingRuns() {
  std::string text = kRecordingGuardDefault;
  // Every text is checked, so the last matching id wins.
  for (const auto& [id, value] : languageTexts)
    if (EqualsIgnoreCase(id, kRecordingGuardId)) text = value;
  MessageBox(text);
}

}  // namespace mousecfg
