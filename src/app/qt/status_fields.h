// The six fields of the status bar: 90, 300 and 100 pixels, two fields sharing what is left
// equally, and 200 pixels. Positions follow the bar's width; fields past its end are cut off,
// so the fields never make the window wider than its minimum.
#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace tessaly {

class StatusFields : public QWidget {
 public:
  static constexpr int kFieldCount = 6;

  explicit StatusFields(QWidget* parent);

  void setText(int field, const QString& text);
  const QLabel* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeFields();

  std::array<QLabel*, kFieldCount> fields_{};
};

}  // namespace tessaly
