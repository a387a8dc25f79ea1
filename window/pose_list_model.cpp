/*
 * Answers a view from a remembered row count and fetches each line's text from the source on
 * request. The remembered count changes only between a begin and end notification, so the view
 * never sees a count it was not told about. The source therefore changes first, and Sync or
 * ResetAll follows.
 */
#include "window/pose_list_model.h"

#include <QSize>

#include <utility>

#include "window/ansi_text.h"

namespace tarvik::window {

PoseListModel::PoseListModel(CountFn count, LineFn line, int lineHeight, QObject* parent)
    : QAbstractListModel(parent),
      count_(std::move(count)),
      line_(std::move(line)),
      lineHeight_(lineHeight),
      rows_(count_()) {}

int PoseListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QModelIndex PoseListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= rows_) {
    return {};
  }
  return createIndex(row, column);
}

QVariant PoseListModel::data(const QModelIndex& index, int role) const {
  // A row the source no longer has is drawn empty until the next Sync.
  if (!index.isValid() || index.row() >= rows_ || index.row() >= count_()) {
    return {};
  }
  if (role == Qt::SizeHintRole) {
    return QSize(0, lineHeight_);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  // One byte is one character in the list's single-byte text.
  return FromAnsi(line_(index.row()).substr(0, kLongestShownLine));
}

void PoseListModel::Sync() {
  const int now = count_();
  // From 10 rows to 12, rows 10 to 11 are announced as inserted; from 10 to 7, rows 7 to 9 as
  // removed.
  if (now > rows_) {
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
  } else if (now < rows_) {
    if (now == 0) {
      ResetAll();
      return;
    }
    beginRemoveRows({}, now, rows_ - 1);
    rows_ = now;
    endRemoveRows();
  }
  // Runs even when the count is unchanged, since that is how edits in place reach the view.
  if (rows_ > 0) {
    emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
  }
}

void PoseListModel::ResetAll() {
  beginResetModel();
  rows_ = count_();
  endResetModel();
}

}  // namespace tarvik::window
