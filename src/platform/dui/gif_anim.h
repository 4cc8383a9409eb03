#pragma once
// An animated picture (tag "GifAnim"): its bkimage's frames in turn, each for its own time. The
// frames and times come from the renderer when the control is first painted; the timer that
// advances them runs only while the control keeps being painted (shown on the screen), so a
// hidden one costs nothing. Without a renderer that knows animations it shows the first frame.
#include <vector>

#include "platform/dui/control.h"

namespace mousecfg {

class CGifAnimUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "GifAnimUI"; }
  void* GetInterface(std::string_view name) override;

  int GetFrame() const { return frame_; }
  int GetFrameCount() const { return static_cast<int>(delays_.size()); }
  bool IsPlaying() const { return playing_; }

  void DoEvent(TEventUI& event) override;

 protected:
  void PaintBkImage(IRenderer& renderer) override;

 private:
  std::vector<int> delays_;
  std::string delaysOf_;  // the image string the delays belong to
  int frame_ = 0;
  bool playing_ = false;
  bool paintedSinceTick_ = false;
};

}  // namespace mousecfg
