#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

class TDataSource;
class TFDQuery;
class TField;
class TDBGridModel;

enum TGridDrawStateItem : uint8_t { gdSelected = 1, gdFocused = 2 };
using TGridDrawState = uint8_t;

using TDBGridClickEvent = std::function<void(TColumn* Column)>;
// Runs after the grid has drawn a cell, with the grid's Canvas set to the cell's painter, its
// brush the cell's background and its pen the cell's font colour; the fields read the cell's row.
using TDrawColumnCellEvent = std::function<void(QObject* Sender, const QRect& Rect, int DataCol,
                                                TColumn* Column, TGridDrawState State)>;

// A read-only grid over a data source's query. Its model reads each cell from the query's result
// when the cell is painted, so a list costs no more than its server result. The grid's current
// row is the query's current row, whichever of them moves; while the query's controls are
// disabled the grid is not told of changes, and enabling them again brings it up to date.
class TDBGrid : public QTableView, public TWinControl {
  Q_OBJECT
 public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  TDataSource* DataSource() const { return fDataSource; }
  void SetDataSource(TDataSource* source);
  // The data source's query; none without one.
  TFDQuery* DataSet() const;

  // Columns: the grid shows the columns added to it, in order.
  TColumn* AddColumn();
  int ColumnCount() const { return int(fColumns.size()); }
  // Raises EListError outside 0 .. ColumnCount() - 1.
  TColumn* Columns(int index) const;
  // -1 when the column is not one of this grid's.
  int IndexOfColumn(const TColumn* column) const;
  void ClearColumns();

  // The column that has the focus. Moving it fires OnColEnter; an index outside the columns is
  // ignored.
  int SelectedIndex() const { return fSelectedIndex; }
  void SetSelectedIndex(int index);
  // The field of the column that has the focus; none when it has no field.
  TField* SelectedField() const;
  // Gives the focus to the first column that shows the field.
  void SetSelectedField(const TField* field);

  void SetTitleColors(TColor background, TColor font);
  // Tab and Shift+Tab move between the columns instead of leaving the grid.
  void SetTabs(bool tabs) { setTabKeyNavigation(tabs); }

  TDBGridClickEvent OnTitleClick;
  TNotifyEvent OnColEnter;
  TNotifyEvent OnDblClick;
  TDrawColumnCellEvent OnDrawColumnCell;
  // The painter of the cell being drawn while OnDrawColumnCell runs; none otherwise.
  QPainter* Canvas() const { return fCanvas; }

  // The column's width, as its Width says.
  void ColumnWidthChanged(const TColumn* column);
  // For the grid's delegate: runs OnDrawColumnCell for a cell just drawn.
  void DrawColumnCell(QPainter* painter, const QRect& rect, const QModelIndex& index,
                      TGridDrawState state);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Typed characters are the key handlers' business, not a jump to a matching row.
  void keyboardSearch(const QString&) override {}
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void QueryChanged();
  void ColumnsChanged();
  // Puts the current cell on the query's current row and the selected column.
  void FollowCursor();
  void EnterColumn(int index);
  void DrawGridLines(const QRegion& region);

  TDBGridModel* fModel;
  QPointer<TDataSource> fDataSource;
  QMetaObject::Connection fConnection;
  std::vector<TColumn*> fColumns;
  int fSelectedIndex = 0;
  bool fFollowing = false;
  // A draw handler that failed is reported once and left out until the query changes shape, so
  // the error box is not raised again by every repaint.
  bool fDrawFailed = false;
  QPainter* fCanvas = nullptr;
};
