#pragma once
// Progress bars and sliders. Programmatic values notify nothing. A slider follows the mouse while
// it is held: "movevaluechanged" on every move, "valuechanged" on release.
#include "platform/dui/label.h"

namespace mousecfg {

class CProgressUI : public CLabelUI {
 public:
  std::string_view GetClass() const override { return "ProgressUI"; }
  void* GetInterface(std::string_view name) override;

  int GetMinValue() const { return min_; }
  void SetMinValue(int value);
  int GetMaxValue() const { return max_; }
  void SetMaxValue(int value);
  int GetValue() const { return value_; }
  // Clamped to [min, max].
  void SetValue(int value);
  bool IsHorizontal() const { return horizontal_; }
  void SetHorizontal(bool on);

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  // The fore colour and the fore image show the value's part of the bar (from the left, or from
  // the bottom).
  void PaintForeColor(IRenderer& renderer) override;
  void PaintForeImage(IRenderer& renderer) override;
  RECT ValueRect() const;

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
};

class CSliderUI : public CProgressUI {
 public:
  std::string_view GetClass() const override { return "SliderUI"; }
  void* GetInterface(std::string_view name) override;

  SIZE GetThumbSize() const { return thumbSize_; }
  void SetThumbSize(SIZE size) { thumbSize_ = size; }
  // The value a press at pt gives, and a point that gives value (for input from tests).
  int ValueAtPoint(POINT pt) const;
  POINT PointForValue(int value) const;

  void DoEvent(TEventUI& event) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  // The bar, then the thumb at the value (pushed while held, hot under the mouse).
  void PaintForeImage(IRenderer& renderer) override;
  void DoPaintThumb(IRenderer& renderer);

 private:
  SIZE thumbSize_{10, 10};
  bool hot_ = false;
  bool captured_ = false;
};

}  // namespace mousecfg
