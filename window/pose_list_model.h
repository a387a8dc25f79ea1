#pragma once
// The pose list as a Qt model over the panel's own lines, so that nothing is copied: a view asks
// only for the rows it draws. The panel changes its lines first; Sync() then works out from the
// row counts what kind of change it was and reports just that, which keeps a million-line list
// cheap to keep in step.

#include <QAbstractListModel>

#include <functional>
#include <string_view>

namespace tarvik::window {

class PoseListModel : public QAbstractListModel {
 public:
  using CountFn = std::function<int()>;
  // The view need only last until the caller has converted it.
  using LineFn = std::function<std::string_view(int)>;

  // The most characters of a line the view is given. The list is a fixed 217 pixels wide without
  // a horizontal scroll bar, and no glyph is narrower than a pixel: the rest of a longer line is
  // never seen, and converting and laying it out on every repaint would cost as much as the line
  // is long.
  static constexpr int kLongestShownLine = 1024;

  // Every line is `lineHeight` pixels high.
  PoseListModel(CountFn count, LineFn line, int lineHeight, QObject* parent);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  // The view asks for every row's index each time it lays the list out; the base class checks
  // each through two virtual calls.
  [[nodiscard]] QModelIndex index(int row, int column = 0,
                                  const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

  // Brings the model's row count in step with the panel's after a change: lines added at the
  // end or removed from the end are reported as such, any other change of count as a reset.
  // Lines whose text may have changed in place are repainted.
  void Sync();
  // Every line may be new (a file was loaded): cheaper for the view than a diff.
  void ResetAll();

 private:
  CountFn count_;
  LineFn line_;
  int lineHeight_;
  int rows_ = 0;
};

}  // namespace tarvik::window
